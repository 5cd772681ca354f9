# Egyptian sample products: (active ingredient, category, [(trade name, company, [(form, price E£), ...])]).
# A form may name its own active ingredient as a third member (combinations list every ingredient).
# Real trade names, makers and ingredients; prices are plausible, not current.
EGYPT = [
    ("Paracetamol", "Analgesic & Antipyretic", [
        ("Panadol", "GlaxoSmithKline", [("500 mg 24 tabs", "39"), ("Extra 24 tabs", "52", "Paracetamol, Caffeine"),
                                        ("Night 20 tabs", "61", "Paracetamol, Diphenhydramine")]),
        ("Abimol", "Global Napi", [("500 mg 20 tabs", "18"), ("Extra 20 tabs", "24", "Paracetamol, Caffeine")]),
        ("Cetal", "EIPICO", [("500 mg 20 tabs", "15.50"), ("120 mg/5 ml syrup 100 ml", "17")]),
        ("Paramol", "Pharco", [("500 mg 20 tabs", "14")]),
        ("Adol", "Julphar", [("500 mg 24 tabs", "27"), ("120 mg/5 ml susp. 100 ml", "26")]),
    ]),
    ("Ibuprofen", "NSAID", [
        ("Brufen", "Abbott", [("400 mg 30 f.c. tabs", "54"), ("600 mg 30 f.c. tabs", "72"), ("100 mg/5 ml syrup 100 ml", "29")]),
        ("Ibuprofen", "Kahira", [("400 mg 20 tabs", "21")]),
        ("Kaffaprofen", "Pharco", [("200 mg 20 tabs", "16")]),
    ]),
    ("Diclofenac Potassium", "NSAID", [
        ("Cataflam", "Novartis", [("50 mg 20 tabs", "73"), ("25 mg 20 tabs", "48"), ("15 mg/ml oral drops 15 ml", "35")]),
        ("Rapidus", "Pharco", [("50 mg 20 tabs", "36")]),
        ("Catafast", "Novartis", [("50 mg 9 sachets", "69")]),
        ("Flector", "IBSA", [("50 mg 20 sachets", "64")]),
    ]),
    ("Diclofenac Sodium", "NSAID", [
        ("Voltaren", "Novartis", [("50 mg 20 tabs", "61"), ("75 mg/3 ml 3 amp.", "39"), ("Emulgel 1% 50 g", "57")]),
        ("Declophen", "Pharco", [("75 mg/3 ml 6 amp.", "30")]),
        ("Olfen", "Mepha", [("100 mg SR 20 caps", "58")]),
    ]),
    ("Amoxicillin", "Antibiotic", [
        ("Amoxil", "GlaxoSmithKline", [("500 mg 16 caps", "52"), ("250 mg/5 ml susp. 100 ml", "38")]),
        ("E-Mox", "EIPICO", [("500 mg 16 caps", "34"), ("250 mg/5 ml susp. 60 ml", "19")]),
        ("Ibiamox", "Ibex", [("500 mg 16 caps", "33"), ("1 g 12 tabs", "58")]),
        ("Flemoxin Solutab", "Astellas", [("500 mg 20 tabs", "66")]),
    ]),
    ("Amoxicillin, Clavulanic acid", "Antibiotic", [
        ("Augmentin", "GlaxoSmithKline", [("1 g 14 f.c. tabs", "167"), ("625 mg 14 f.c. tabs", "109"), ("457 mg/5 ml susp. 70 ml", "95")]),
        ("Hibiotic", "Amoun", [("1 g 14 f.c. tabs", "94"), ("625 mg 14 f.c. tabs", "68")]),
        ("Megamox", "Pharco", [("1 g 14 f.c. tabs", "92"), ("457 mg/5 ml susp. 80 ml", "61")]),
        ("Curam", "Sandoz", [("1 g 14 f.c. tabs", "118")]),
        ("Clavimox", "Global Napi", [("1 g 14 f.c. tabs", "86")]),
    ]),
    ("Clavulanic acid, Amoxicillin", "Antibiotic", [
        ("Amoclawin", "El Nasr", [("1 g 14 tabs", "72")]),
    ]),
    ("Azithromycin", "Antibiotic", [
        ("Zithromax", "Pfizer", [("500 mg 3 tabs", "97"), ("200 mg/5 ml susp. 15 ml", "78")]),
        ("Xithrone", "Amoun", [("500 mg 3 caps", "52"), ("200 mg/5 ml susp. 25 ml", "46")]),
        ("Zisrocin", "Delta Pharma", [("500 mg 3 tabs", "45")]),
        ("Azalide", "Misr", [("500 mg 3 caps", "39")]),
    ]),
    ("Clarithromycin", "Antibiotic", [
        ("Klacid", "Abbott", [("500 mg 14 tabs", "246"), ("250 mg/5 ml susp. 60 ml", "121")]),
        ("Klarimix", "Global Napi", [("500 mg 14 tabs", "128")]),
        ("Clarithro", "Pharco", [("500 mg 14 tabs", "118")]),
    ]),
    ("Cefuroxime", "Antibiotic", [
        ("Zinnat", "GlaxoSmithKline", [("500 mg 10 tabs", "172"), ("250 mg 10 tabs", "98"), ("125 mg/5 ml susp. 50 ml", "87")]),
        ("Zinacef", "GlaxoSmithKline", [("750 mg vial", "52")]),
        ("Cefutil", "Minapharm", [("500 mg 10 tabs", "114")]),
        ("Kefrox", "Pharco", [("500 mg 10 tabs", "99")]),
    ]),
    ("Ceftriaxone", "Antibiotic", [
        ("Rocephin", "Roche", [("1 g IM vial", "68"), ("1 g IV vial", "68")]),
        ("Ceftriaxone", "Sandoz", [("1 g vial", "41")]),
        ("Triaxone", "Pharco", [("1 g vial", "34"), ("500 mg vial", "22")]),
        ("Longacef", "Sedico", [("1 g vial", "32")]),
    ]),
    ("Cefixime", "Antibiotic", [
        ("Suprax", "Hikma", [("400 mg 5 caps", "86"), ("100 mg/5 ml susp. 30 ml", "56")]),
        ("Ximacef", "Sigma", [("400 mg 5 caps", "62")]),
        ("Cefax", "Medical Union", [("400 mg 5 caps", "58")]),
    ]),
    ("Ciprofloxacin", "Antibiotic", [
        ("Ciprobay", "Bayer", [("500 mg 10 f.c. tabs", "112"), ("750 mg 10 f.c. tabs", "148")]),
        ("Ciprocin", "EIPICO", [("500 mg 10 tabs", "41")]),
        ("Ciprofar", "Pharco", [("500 mg 10 tabs", "38")]),
        ("Ciprodiazole", "Minapharm", [("10 tabs", "35")]),
    ]),
    ("Levofloxacin", "Antibiotic", [
        ("Tavanic", "Sanofi", [("500 mg 5 tabs", "127"), ("750 mg 5 tabs", "162")]),
        ("Levoxin", "Minapharm", [("500 mg 5 tabs", "58")]),
        ("Floxabact", "Global Napi", [("500 mg 5 tabs", "54")]),
    ]),
    ("Metronidazole", "Antiprotozoal", [
        ("Flagyl", "Sanofi", [("500 mg 20 tabs", "27"), ("125 mg/5 ml susp. 100 ml", "21")]),
        ("Amrizole", "Amriya", [("500 mg 20 tabs", "13"), ("250 mg 20 tabs", "8.50")]),
        ("Dumazole", "El Nasr", [("500 mg 20 tabs", "11")]),
    ]),
    ("Nitazoxanide", "Antiprotozoal", [
        ("Nanazoxid", "Utopia", [("500 mg 6 tabs", "37"), ("100 mg/5 ml susp. 60 ml", "31")]),
        ("Nitazode", "Pharco", [("500 mg 6 tabs", "33")]),
    ]),
    ("Omeprazole", "Proton Pump Inhibitor", [
        ("Gastrazole", "Amoun", [("20 mg 14 caps", "46"), ("40 mg 14 caps", "66")]),
        ("Omepral", "Astra", [("20 mg 14 caps", "56")]),
        ("Risek", "Julphar", [("20 mg 14 caps", "49"), ("40 mg 14 caps", "74")]),
    ]),
    ("Esomeprazole", "Proton Pump Inhibitor", [
        ("Nexium", "AstraZeneca", [("40 mg 14 tabs", "176"), ("20 mg 14 tabs", "113")]),
        ("Esmopump", "Minapharm", [("40 mg 14 tabs", "86")]),
        ("Esomeprazole", "Sandoz", [("40 mg 14 caps", "92")]),
        ("Ezogast", "Hikma", [("40 mg 14 tabs", "80")]),
    ]),
    ("Pantoprazole", "Proton Pump Inhibitor", [
        ("Controloc", "Takeda", [("40 mg 14 tabs", "126"), ("20 mg 14 tabs", "82"), ("40 mg vial", "98")]),
        ("Pantoloc", "Nycomed", [("40 mg 14 tabs", "117")]),
        ("Pantozol", "Alexandria", [("40 mg 14 tabs", "61")]),
    ]),
    ("Domperidone", "Antiemetic", [
        ("Motilium", "Janssen", [("10 mg 30 tabs", "48"), ("1 mg/ml susp. 100 ml", "36")]),
        ("Motinorm", "Amoun", [("10 mg 30 tabs", "22")]),
        ("Domi", "Sedico", [("10 mg 20 tabs", "14")]),
    ]),
    ("Hyoscine Butylbromide", "Antispasmodic", [
        ("Buscopan", "Sanofi", [("10 mg 20 tabs", "46"), ("20 mg/ml 6 amp.", "38")]),
        ("Scopinal", "Sedico", [("10 mg 20 tabs", "19")]),
    ]),
    ("Mebeverine", "Antispasmodic", [
        ("Duspatalin", "Abbott", [("200 mg retard 30 caps", "142"), ("135 mg 30 tabs", "89")]),
        ("Colospasmin", "Pharco", [("135 mg 30 tabs", "38")]),
        ("Spasmotalin", "Amoun", [("200 mg 20 caps", "57")]),
    ]),
    ("Metformin", "Antidiabetic", [
        ("Glucophage", "Merck", [("500 mg 50 tabs", "31"), ("850 mg 30 tabs", "27"), ("XR 1000 mg 30 tabs", "64")]),
        ("Cidophage", "CID", [("500 mg 50 tabs", "20"), ("850 mg 50 tabs", "28")]),
        ("Glucamet", "Memphis", [("850 mg 30 tabs", "17")]),
    ]),
    ("Gliclazide", "Antidiabetic", [
        ("Diamicron MR", "Servier", [("30 mg 30 tabs", "79"), ("60 mg 30 tabs", "124")]),
        ("Glizide", "Eva Pharma", [("80 mg 20 tabs", "28")]),
    ]),
    ("Sitagliptin", "Antidiabetic", [
        ("Januvia", "MSD", [("100 mg 28 tabs", "487"), ("50 mg 28 tabs", "397")]),
        ("Sitagliptin", "Eva Pharma", [("100 mg 28 tabs", "214")]),
    ]),
    ("Sitagliptin, Metformin", "Antidiabetic", [
        ("Janumet", "MSD", [("50/1000 mg 56 tabs", "542"), ("50/500 mg 56 tabs", "512")]),
        ("Sitamet", "Hikma", [("50/1000 mg 28 tabs", "198")]),
    ]),
    ("Amlodipine", "Antihypertensive", [
        ("Norvasc", "Pfizer", [("5 mg 30 tabs", "111"), ("10 mg 30 tabs", "166")]),
        ("Amlodipine", "Sandoz", [("10 mg 30 tabs", "61")]),
        ("Myodura", "Delta Pharma", [("5 mg 30 tabs", "35")]),
        ("Alkapress", "Alkan", [("5 mg 20 tabs", "24")]),
    ]),
    ("Bisoprolol", "Antihypertensive", [
        ("Concor", "Merck", [("5 mg 30 tabs", "66"), ("10 mg 30 tabs", "97"), ("2.5 mg 30 tabs", "47")]),
        ("Bisocard", "Hikma", [("5 mg 30 tabs", "41")]),
        ("Biscor", "October Pharma", [("5 mg 20 tabs", "24")]),
    ]),
    ("Valsartan", "Antihypertensive", [
        ("Diovan", "Novartis", [("80 mg 28 tabs", "171"), ("160 mg 28 tabs", "238")]),
        ("Tareg", "Novartis", [("80 mg 14 tabs", "74")]),
        ("Valsatens", "Pharco", [("80 mg 30 tabs", "72")]),
    ]),
    ("Valsartan, Hydrochlorothiazide", "Antihypertensive", [
        ("Co-Diovan", "Novartis", [("160/12.5 mg 28 tabs", "252")]),
        ("Co-Tareg", "Novartis", [("80/12.5 mg 14 tabs", "86")]),
    ]),
    ("Candesartan", "Antihypertensive", [
        ("Atacand", "AstraZeneca", [("16 mg 28 tabs", "204"), ("8 mg 28 tabs", "158")]),
        ("Candalkan", "Alkan", [("16 mg 28 tabs", "79")]),
    ]),
    ("Captopril", "Antihypertensive", [
        ("Capoten", "Bristol-Myers Squibb", [("25 mg 20 tabs", "21"), ("50 mg 20 tabs", "33")]),
        ("Farcopril", "Pharco", [("25 mg 20 tabs", "9")]),
    ]),
    ("Atorvastatin", "Lipid Lowering", [
        ("Lipitor", "Pfizer", [("20 mg 30 tabs", "199"), ("40 mg 30 tabs", "286")]),
        ("Ator", "EIPICO", [("20 mg 30 tabs", "84"), ("40 mg 30 tabs", "122")]),
        ("Atorstat", "Global Napi", [("20 mg 20 tabs", "46")]),
        ("Lipostat", "Marcyrl", [("10 mg 20 tabs", "28")]),
    ]),
    ("Rosuvastatin", "Lipid Lowering", [
        ("Crestor", "AstraZeneca", [("10 mg 28 tabs", "252"), ("20 mg 28 tabs", "374")]),
        ("Rosuvast", "Hikma", [("10 mg 30 tabs", "108")]),
        ("Sinorest", "Minapharm", [("10 mg 30 tabs", "96")]),
    ]),
    ("Clopidogrel", "Antiplatelet", [
        ("Plavix", "Sanofi", [("75 mg 28 tabs", "311")]),
        ("Clopex", "Pharco", [("75 mg 30 tabs", "84")]),
        ("Plagerine", "Amoun", [("75 mg 30 tabs", "79")]),
    ]),
    ("Acetylsalicylic acid", "Antiplatelet", [
        ("Aspirin Protect", "Bayer", [("100 mg 30 tabs", "36")]),
        ("Aspocid", "Chemipharm", [("75 mg 30 tabs", "13"), ("150 mg 30 tabs", "16")]),
        ("Jusprin", "Julphar", [("81 mg 30 tabs", "18")]),
    ]),
    ("Warfarin", "Anticoagulant", [
        ("Marevan", "Orion", [("5 mg 50 tabs", "48"), ("1 mg 50 tabs", "33")]),
        ("Coumadin", "Bristol-Myers Squibb", [("5 mg 28 tabs", "57")]),
    ]),
    ("Enoxaparin", "Anticoagulant", [
        ("Clexane", "Sanofi", [("40 mg/0.4 ml 2 prefilled syringes", "247"), ("60 mg/0.6 ml 2 prefilled syringes", "331")]),
        ("Enoxaparin", "Hikma", [("40 mg 2 syringes", "162")]),
    ]),
    ("Furosemide", "Diuretic", [
        ("Lasix", "Sanofi", [("40 mg 20 tabs", "18"), ("20 mg/2 ml 5 amp.", "22")]),
        ("Diusemide", "Misr", [("40 mg 20 tabs", "7")]),
    ]),
    ("Spironolactone", "Diuretic", [
        ("Aldactone", "Pfizer", [("25 mg 20 tabs", "38"), ("100 mg 20 tabs", "76")]),
        ("Spironolactone", "Memphis", [("25 mg 20 tabs", "16")]),
    ]),
    ("Salbutamol", "Bronchodilator", [
        ("Ventolin", "GlaxoSmithKline", [("inhaler 100 mcg 200 doses", "63"), ("2 mg/5 ml syrup 100 ml", "19"), ("nebules 2.5 mg 20", "76")]),
        ("Farcolin", "Pharco", [("inhaler 100 mcg 200 doses", "36"), ("respirator solution 20 ml", "17")]),
    ]),
    ("Montelukast", "Antiasthmatic", [
        ("Singulair", "MSD", [("10 mg 14 tabs", "156"), ("5 mg 14 chewable tabs", "121"), ("4 mg 14 granules sachets", "119")]),
        ("Montelukast", "Hikma", [("10 mg 14 tabs", "63")]),
        ("Airfast", "Pharco", [("10 mg 14 tabs", "47")]),
        ("Montiget", "Getz", [("10 mg 14 tabs", "59")]),
    ]),
    ("Budesonide, Formoterol", "Antiasthmatic", [
        ("Symbicort Turbuhaler", "AstraZeneca", [("160/4.5 mcg 60 doses", "356"), ("80/4.5 mcg 60 doses", "287")]),
    ]),
    ("Fluticasone, Salmeterol", "Antiasthmatic", [
        ("Seretide Diskus", "GlaxoSmithKline", [("250/50 mcg 60 doses", "328"), ("500/50 mcg 60 doses", "401")]),
        ("Salflumix Easyhaler", "Orion", [("250/50 mcg 60 doses", "214")]),
    ]),
    ("Loratadine", "Antihistamine", [
        ("Claritine", "Bayer", [("10 mg 20 tabs", "54"), ("5 mg/5 ml syrup 100 ml", "41")]),
        ("Lorano", "Sandoz", [("10 mg 20 tabs", "29")]),
        ("Loratan", "Eva Pharma", [("10 mg 20 tabs", "18")]),
    ]),
    ("Desloratadine", "Antihistamine", [
        ("Aerius", "Organon", [("5 mg 20 tabs", "92"), ("0.5 mg/ml syrup 60 ml", "68")]),
        ("Desa", "Pharco", [("5 mg 20 tabs", "42")]),
        ("Deslorex", "Hikma", [("5 mg 30 tabs", "49")]),
    ]),
    ("Cetirizine", "Antihistamine", [
        ("Zyrtec", "UCB", [("10 mg 20 tabs", "58"), ("1 mg/ml syrup 75 ml", "37")]),
        ("Cetrak", "Hikma", [("10 mg 20 tabs", "27")]),
        ("Allear", "Pharco", [("10 mg 20 tabs", "17")]),
    ]),
    ("Prednisolone", "Corticosteroid", [
        ("Solupred", "Sanofi", [("20 mg 20 orodispersible tabs", "57"), ("5 mg 30 tabs", "31")]),
        ("Predsol", "Borg", [("5 mg/5 ml syrup 60 ml", "23")]),
        ("Hostacortin", "Sanofi", [("5 mg 20 tabs", "14")]),
    ]),
    ("Dexamethasone", "Corticosteroid", [
        ("Decadron", "Merck", [("0.5 mg 20 tabs", "12")]),
        ("Dexamethasone", "Amriya", [("8 mg/2 ml 3 amp.", "16")]),
        ("Fortecortin", "Merck", [("4 mg 3 amp.", "27")]),
    ]),
    ("Levothyroxine", "Thyroid", [
        ("Euthyrox", "Merck", [("50 mcg 50 tabs", "31"), ("100 mcg 50 tabs", "34")]),
        ("Eltroxin", "Aspen", [("50 mcg 50 tabs", "24"), ("100 mcg 50 tabs", "27")]),
    ]),
    ("Carbimazole", "Thyroid", [
        ("Neo-Mercazole", "Amdipharm", [("5 mg 100 tabs", "42"), ("20 mg 30 tabs", "54")]),
        ("Thyrocil", "Pharco", [("5 mg 50 tabs", "18")]),
    ]),
    ("Sertraline", "Antidepressant", [
        ("Lustral", "Pfizer", [("50 mg 14 tabs", "128"), ("100 mg 14 tabs", "181")]),
        ("Moodapex", "Global Napi", [("50 mg 20 tabs", "58")]),
        ("Serlift", "Delta Pharma", [("50 mg 20 tabs", "49")]),
    ]),
    ("Escitalopram", "Antidepressant", [
        ("Cipralex", "Lundbeck", [("10 mg 28 tabs", "214"), ("20 mg 28 tabs", "315")]),
        ("Escitalo", "Pharco", [("10 mg 30 tabs", "67")]),
        ("Estikan", "Hikma", [("10 mg 20 tabs", "58")]),
    ]),
    ("Pregabalin", "Antiepileptic", [
        ("Lyrica", "Pfizer", [("75 mg 14 caps", "128"), ("150 mg 14 caps", "206")]),
        ("Pregavalex", "Global Napi", [("75 mg 30 caps", "96")]),
        ("Gabanerv", "Marcyrl", [("75 mg 20 caps", "61")]),
    ]),
    ("Levetiracetam", "Antiepileptic", [
        ("Keppra", "UCB", [("500 mg 30 tabs", "219"), ("100 mg/ml solution 300 ml", "348")]),
        ("Levetam", "Hikma", [("500 mg 30 tabs", "112")]),
        ("Kaptin", "Pharco", [("500 mg 30 tabs", "88")]),
    ]),
    ("Sodium Valproate", "Antiepileptic", [
        ("Depakine", "Sanofi", [("200 mg/ml oral drops 40 ml", "54"), ("Chrono 500 mg 30 tabs", "84")]),
        ("Valproate", "Amoun", [("200 mg/5 ml syrup 100 ml", "27")]),
    ]),
    ("Tamsulosin", "Urological", [
        ("Omnic", "Astellas", [("0.4 mg 20 caps", "116")]),
        ("Tamsul", "Sedico", [("0.4 mg 20 caps", "49")]),
        ("Flowmax", "October Pharma", [("0.4 mg 30 caps", "66")]),
    ]),
    ("Sildenafil", "Urological", [
        ("Viagra", "Pfizer", [("50 mg 4 tabs", "168"), ("100 mg 4 tabs", "234")]),
        ("Kemagra", "Kahira", [("50 mg 4 tabs", "44")]),
        ("Vigorex", "Delta Pharma", [("100 mg 4 tabs", "38")]),
    ]),
    ("Cholecalciferol", "Vitamin", [
        ("Devarol-S", "Memphis", [("200000 IU/2 ml amp.", "31")]),
        ("Vidrop", "Medical Union", [("2800 IU/ml oral drops 15 ml", "44")]),
        ("D-Vit", "Pharco", [("10000 IU 20 caps", "52")]),
    ]),
    ("Ferrous Bisglycinate, Folic acid", "Iron Supplement", [
        ("Ferrotron", "Multipharma", [("30 caps", "66")]),
        ("Haemojet", "Amoun", [("syrup 120 ml", "39")]),
    ]),
    ("Ferrous Fumarate, Folic acid", "Iron Supplement", [
        ("Feroglobin B12", "Vitabiotics", [("30 caps", "118")]),
        ("Ferrofol", "Mepaco", [("30 caps", "21")]),
    ]),
    ("Calcium Carbonate, Cholecalciferol", "Calcium Supplement", [
        ("Calcimate", "Marcyrl", [("30 tabs", "56")]),
        ("Osteocare", "Vitabiotics", [("30 tabs", "104")]),
        ("Calcitron", "Multipharma", [("30 tabs", "49")]),
    ]),
    ("Oral Rehydration Salts", "Electrolyte", [
        ("Rehydran", "Cairo Pharma", [("10 sachets", "24")]),
    ]),
    ("Racecadotril", "Antidiarrhoeal", [
        ("Hydrasec", "Abbott", [("10 mg 16 sachets", "74"), ("100 mg 10 caps", "66")]),
        ("Racecadotril", "Hikma", [("30 mg 16 sachets", "48")]),
    ]),
    ("Fusidic acid", "Topical Antibiotic", [
        ("Fucidin", "Leo Pharma", [("2% cream 15 g", "46"), ("2% ointment 15 g", "46")]),
        ("Fusiderm", "Minapharm", [("2% cream 15 g", "22")]),
        ("Fusicutan", "Amoun", [("2% cream 15 g", "21")]),
    ]),
    ("Mupirocin", "Topical Antibiotic", [
        ("Bactroban", "GlaxoSmithKline", [("2% ointment 15 g", "64")]),
        ("Mupirax", "Marcyrl", [("2% ointment 15 g", "29")]),
    ]),
    ("Miconazole", "Antifungal", [
        ("Daktarin", "Janssen", [("2% oral gel 40 g", "44"), ("2% cream 15 g", "31")]),
        ("Miconaz", "Medical Union", [("2% oral gel 40 g", "21")]),
    ]),
    ("Fluconazole", "Antifungal", [
        ("Diflucan", "Pfizer", [("150 mg 1 cap", "48"), ("50 mg 7 caps", "67")]),
        ("Flucoral", "Sedico", [("150 mg 2 caps", "22")]),
        ("Treflucan", "Minapharm", [("150 mg 2 caps", "26")]),
    ]),
]

# A few records as real lists have them: the maker missing, a category of "." or "Unavailable Category".
EGYPT_ODD = [
    {"Name": "Balsam Tabarak 50 g", "Active_Ingredient": "Methyl Salicylate, Menthol", "Category": "Unavailable Category", "Price": "18"},
    {"Name": "Betadine 10% antiseptic solution 120 ml", "Active_Ingredient": "Povidone Iodine", "Company": "Nile", "Category": ".", "Price": "41"},
    {"Name": "Skin Clear 1% cream 30 g", "Active_Ingredient": ".", "Company": "Pharco", "Category": "Dermatological", "Price": "25"},
]

# Written after the group of that ingredient: the records the pages have rules for (no price, an
# "Unknown" or non-numeric price, no trade name).
EGYPT_AFTER = {
    "Paracetamol": [
        {"Name": "Panadol Cold & Flu Day 24 caplets", "Active_Ingredient": "Paracetamol, Caffeine, Phenylephrine", "Company": "GlaxoSmithKline", "Category": "Cold & Flu"},
        {"Name": "Cetal Sinus 20 tabs", "Active_Ingredient": "Paracetamol, Pseudoephedrine", "Company": "EIPICO", "Category": "Cold & Flu", "Price": "Unknown"},
        {"Name": "Paramol Plus 20 tabs", "Active_Ingredient": "Paracetamol, Caffeine", "Company": "Pharco", "Category": "Analgesic & Antipyretic", "Price": "N/A"},
        {"Active_Ingredient": "Paracetamol", "Company": "Pharco", "Category": "Analgesic & Antipyretic", "Price": "12"},
    ],
}
