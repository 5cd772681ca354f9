# Saudi sample products in the shape of the SFDA drug list:
# (scientific name, product type, [(trade name, marketing company, country, [(strength, unit, form, pack, price SAR, legal status), ...])]).
# Real trade names, companies and ingredients; prices are plausible, not current.
SAUDI = [
    ("PARACETAMOL", "Generic", [
        ("PANADOL", "GlaxoSmithKline", "United Kingdom", [("500", "mg", "Film-coated tablet", "24", 7.5, "OTC"), ("120", "mg/5ml", "Oral suspension", "100 ml", 9.2, "OTC")]),
        ("ADOL", "Julphar", "United Arab Emirates", [("500", "mg", "Tablet", "24", 4.95, "OTC"), ("120", "mg/5ml", "Oral suspension", "100 ml", 6.1, "OTC")]),
        ("FEVADOL", "SPIMACO", "Saudi Arabia", [("500", "mg", "Tablet", "24", 4.5, "OTC"), ("100", "mg/ml", "Oral drops", "15 ml", 5.3, "OTC")]),
        ("TYLENOL", "Johnson & Johnson", "United States", [("500", "mg", "Caplet", "24", 8.4, "OTC")]),
    ]),
    ("IBUPROFEN", "Generic", [
        ("BRUFEN", "Abbott", "United Kingdom", [("400", "mg", "Film-coated tablet", "30", 14.85, "OTC"), ("100", "mg/5ml", "Syrup", "100 ml", 11.5, "OTC")]),
        ("PROFINAL", "Julphar", "United Arab Emirates", [("400", "mg", "Tablet", "30", 9.6, "OTC"), ("100", "mg/5ml", "Oral suspension", "100 ml", 8.9, "OTC")]),
        ("SAPOFEN", "SPIMACO", "Saudi Arabia", [("200", "mg", "Tablet", "30", 6.75, "OTC")]),
    ]),
    ("DICLOFENAC POTASSIUM", "Generic", [
        ("CATAFLAM", "Novartis", "Switzerland", [("50", "mg", "Sugar-coated tablet", "20", 19.1, "Prescription"), ("15", "mg/ml", "Oral drops", "15 ml", 12.4, "Prescription")]),
        ("RAPIDUS", "Tabuk Pharmaceuticals", "Saudi Arabia", [("50", "mg", "Tablet", "20", 9.35, "Prescription")]),
    ]),
    ("DICLOFENAC SODIUM", "Generic", [
        ("VOLTAREN", "Novartis", "Switzerland", [("50", "mg", "Enteric-coated tablet", "20", 17.9, "Prescription"), ("75", "mg/3ml", "Solution for injection", "5 ampoules", 21.3, "Prescription")]),
        ("DICLOGESIC", "Riyadh Pharma", "Saudi Arabia", [("75", "mg/3ml", "Solution for injection", "5 ampoules", 12.0, "Prescription")]),
    ]),
    ("AMOXICILLIN", "Generic", [
        ("AMOXIL", "GlaxoSmithKline", "United Kingdom", [("500", "mg", "Capsule", "20", 16.2, "Prescription"), ("250", "mg/5ml", "Powder for oral suspension", "100 ml", 12.75, "Prescription")]),
        ("JULPHAMOX", "Julphar", "United Arab Emirates", [("500", "mg", "Capsule", "20", 10.5, "Prescription")]),
        ("IBIAMOX", "Tabuk Pharmaceuticals", "Saudi Arabia", [("500", "mg", "Capsule", "20", 9.85, "Prescription"), ("250", "mg/5ml", "Powder for oral suspension", "100 ml", 7.9, "Prescription")]),
    ]),
    ("AMOXICILLIN, CLAVULANIC ACID", "Generic", [
        ("AUGMENTIN", "GlaxoSmithKline", "United Kingdom", [("1", "g", "Film-coated tablet", "14", 48.25, "Prescription"), ("625", "mg", "Film-coated tablet", "20", 46.1, "Prescription"), ("457", "mg/5ml", "Powder for oral suspension", "70 ml", 33.4, "Prescription")]),
        ("CLAVOXIL", "SPIMACO", "Saudi Arabia", [("1", "g", "Film-coated tablet", "14", 31.55, "Prescription")]),
        ("MEGAMOX", "Pharco", "Egypt", [("1", "g", "Film-coated tablet", "14", 29.9, "Prescription")]),
        ("CURAM", "Sandoz", "Austria", [("1", "g", "Film-coated tablet", "14", 35.6, "Prescription")]),
        ("JUSPRIN CLAV", "Julphar", "United Arab Emirates", [("625", "mg", "Film-coated tablet", "20", 27.7, "Prescription")]),
    ]),
    ("AZITHROMYCIN", "Generic", [
        ("ZITHROMAX", "Pfizer", "United States", [("500", "mg", "Film-coated tablet", "3", 39.45, "Prescription"), ("200", "mg/5ml", "Powder for oral suspension", "15 ml", 31.2, "Prescription")]),
        ("AZIMAC", "Jamjoom Pharma", "Saudi Arabia", [("500", "mg", "Film-coated tablet", "3", 24.0, "Prescription")]),
        ("AZI-ONCE", "Hikma", "Jordan", [("500", "mg", "Film-coated tablet", "3", 22.85, "Prescription")]),
    ]),
    ("CLARITHROMYCIN", "Generic", [
        ("KLACID", "Abbott", "United Kingdom", [("500", "mg", "Film-coated tablet", "14", 77.3, "Prescription"), ("250", "mg/5ml", "Granules for oral suspension", "60 ml", 41.65, "Prescription")]),
        ("CLARIDAR", "Dar Al Dawa", "Jordan", [("500", "mg", "Film-coated tablet", "14", 49.5, "Prescription")]),
    ]),
    ("CEFUROXIME", "Generic", [
        ("ZINNAT", "GlaxoSmithKline", "United Kingdom", [("500", "mg", "Film-coated tablet", "10", 54.3, "Prescription"), ("125", "mg/5ml", "Granules for oral suspension", "50 ml", 29.8, "Prescription")]),
        ("CEFUZIME", "Jamjoom Pharma", "Saudi Arabia", [("500", "mg", "Film-coated tablet", "10", 34.7, "Prescription")]),
    ]),
    ("CEFTRIAXONE", "Generic", [
        ("ROCEPHIN", "Roche", "Switzerland", [("1", "g", "Powder for solution for injection", "1 vial", 27.55, "Prescription")]),
        ("TRIAXONE", "SPIMACO", "Saudi Arabia", [("1", "g", "Powder for solution for injection", "1 vial", 14.2, "Prescription"), ("500", "mg", "Powder for solution for injection", "1 vial", 9.3, "Prescription")]),
        ("CEFTRIAXONE SANDOZ", "Sandoz", "Austria", [("1", "g", "Powder for solution for injection", "1 vial", 16.85, "Prescription")]),
    ]),
    ("CIPROFLOXACIN", "Generic", [
        ("CIPROBAY", "Bayer", "Germany", [("500", "mg", "Film-coated tablet", "10", 55.1, "Prescription")]),
        ("CIPROMAX", "Tabuk Pharmaceuticals", "Saudi Arabia", [("500", "mg", "Film-coated tablet", "10", 28.4, "Prescription")]),
        ("CIPROCIN", "SPIMACO", "Saudi Arabia", [("750", "mg", "Film-coated tablet", "10", 36.9, "Prescription")]),
    ]),
    ("METRONIDAZOLE", "Generic", [
        ("FLAGYL", "Sanofi", "France", [("500", "mg", "Film-coated tablet", "20", 12.35, "Prescription"), ("125", "mg/5ml", "Oral suspension", "100 ml", 10.6, "Prescription")]),
        ("METROZOL", "SPIMACO", "Saudi Arabia", [("500", "mg", "Film-coated tablet", "20", 7.45, "Prescription")]),
    ]),
    ("OMEPRAZOLE", "Generic", [
        ("LOSEC", "AstraZeneca", "Sweden", [("20", "mg", "Gastro-resistant capsule", "14", 38.6, "Prescription")]),
        ("RISEK", "Julphar", "United Arab Emirates", [("20", "mg", "Gastro-resistant capsule", "14", 24.2, "Prescription"), ("40", "mg", "Gastro-resistant capsule", "14", 39.75, "Prescription")]),
        ("OMIZ", "Riyadh Pharma", "Saudi Arabia", [("20", "mg", "Gastro-resistant capsule", "14", 19.5, "Prescription")]),
    ]),
    ("ESOMEPRAZOLE", "NCE", [
        ("NEXIUM", "AstraZeneca", "Sweden", [("40", "mg", "Gastro-resistant tablet", "14", 61.9, "Prescription"), ("20", "mg", "Gastro-resistant tablet", "14", 44.35, "Prescription")]),
        ("ESOMAX", "Jamjoom Pharma", "Saudi Arabia", [("40", "mg", "Gastro-resistant capsule", "14", 39.1, "Prescription")]),
    ]),
    ("PANTOPRAZOLE", "Generic", [
        ("CONTROLOC", "Takeda", "Germany", [("40", "mg", "Gastro-resistant tablet", "14", 49.8, "Prescription"), ("40", "mg", "Powder for solution for injection", "1 vial", 46.25, "Prescription")]),
        ("PANTOZOL", "SPIMACO", "Saudi Arabia", [("40", "mg", "Gastro-resistant tablet", "14", 31.4, "Prescription")]),
    ]),
    ("METFORMIN HYDROCHLORIDE", "Generic", [
        ("GLUCOPHAGE", "Merck", "Germany", [("500", "mg", "Film-coated tablet", "50", 13.6, "Prescription"), ("1000", "mg", "Extended-release tablet", "30", 24.9, "Prescription")]),
        ("GLUCARE", "SPIMACO", "Saudi Arabia", [("850", "mg", "Film-coated tablet", "60", 11.25, "Prescription")]),
        ("DIAFORMIN", "Tabuk Pharmaceuticals", "Saudi Arabia", [("500", "mg", "Film-coated tablet", "50", 8.7, "Prescription")]),
    ]),
    ("GLICLAZIDE", "Generic", [
        ("DIAMICRON MR", "Servier", "France", [("60", "mg", "Modified-release tablet", "30", 45.3, "Prescription"), ("30", "mg", "Modified-release tablet", "30", 28.55, "Prescription")]),
        ("GLIZIDE MR", "Jamjoom Pharma", "Saudi Arabia", [("60", "mg", "Modified-release tablet", "30", 26.4, "Prescription")]),
    ]),
    ("SITAGLIPTIN", "NCE", [
        ("JANUVIA", "MSD", "United States", [("100", "mg", "Film-coated tablet", "28", 199.35, "Prescription"), ("50", "mg", "Film-coated tablet", "28", 173.8, "Prescription")]),
        ("SITAGLU", "SPIMACO", "Saudi Arabia", [("100", "mg", "Film-coated tablet", "28", 119.6, "Prescription")]),
    ]),
    ("INSULIN GLARGINE", "Biological", [
        ("LANTUS SOLOSTAR", "Sanofi", "France", [("100", "IU/ml", "Solution for injection in pre-filled pen", "5 pens", 255.7, "Prescription")]),
        ("BASAGLAR KWIKPEN", "Eli Lilly", "United States", [("100", "IU/ml", "Solution for injection in pre-filled pen", "5 pens", 204.5, "Prescription")]),
        ("TOUJEO SOLOSTAR", "Sanofi", "France", [("300", "IU/ml", "Solution for injection in pre-filled pen", "3 pens", 248.9, "Prescription")]),
    ]),
    ("AMLODIPINE", "Generic", [
        ("NORVASC", "Pfizer", "United States", [("5", "mg", "Tablet", "30", 37.85, "Prescription"), ("10", "mg", "Tablet", "30", 56.2, "Prescription")]),
        ("AMLOR", "Pfizer", "United States", [("5", "mg", "Capsule", "30", 34.1, "Prescription")]),
        ("AMLODAR", "Dar Al Dawa", "Jordan", [("5", "mg", "Tablet", "30", 18.6, "Prescription")]),
        ("NORMODIPINE", "Jamjoom Pharma", "Saudi Arabia", [("10", "mg", "Tablet", "30", 24.45, "Prescription")]),
    ]),
    ("BISOPROLOL FUMARATE", "Generic", [
        ("CONCOR", "Merck", "Germany", [("5", "mg", "Film-coated tablet", "30", 28.3, "Prescription"), ("10", "mg", "Film-coated tablet", "30", 39.95, "Prescription")]),
        ("BISOCOR", "Tabuk Pharmaceuticals", "Saudi Arabia", [("5", "mg", "Film-coated tablet", "30", 16.8, "Prescription")]),
    ]),
    ("VALSARTAN", "Generic", [
        ("DIOVAN", "Novartis", "Switzerland", [("80", "mg", "Film-coated tablet", "28", 66.75, "Prescription"), ("160", "mg", "Film-coated tablet", "28", 94.2, "Prescription")]),
        ("VALSAR", "SPIMACO", "Saudi Arabia", [("80", "mg", "Film-coated tablet", "28", 39.5, "Prescription")]),
        ("TAREG", "Novartis", "Switzerland", [("160", "mg", "Film-coated tablet", "28", 91.6, "Prescription")]),
    ]),
    ("LOSARTAN POTASSIUM", "Generic", [
        ("COZAAR", "Organon", "Netherlands", [("50", "mg", "Film-coated tablet", "28", 52.4, "Prescription")]),
        ("LOSAR", "Jamjoom Pharma", "Saudi Arabia", [("50", "mg", "Film-coated tablet", "30", 29.15, "Prescription")]),
    ]),
    ("ATORVASTATIN", "Generic", [
        ("LIPITOR", "Pfizer", "United States", [("20", "mg", "Film-coated tablet", "30", 82.6, "Prescription"), ("40", "mg", "Film-coated tablet", "30", 111.45, "Prescription")]),
        ("ATOR", "Jamjoom Pharma", "Saudi Arabia", [("20", "mg", "Film-coated tablet", "30", 44.9, "Prescription")]),
        ("ATOSTAT", "Hikma", "Jordan", [("40", "mg", "Film-coated tablet", "30", 58.3, "Prescription")]),
    ]),
    ("ROSUVASTATIN", "Generic", [
        ("CRESTOR", "AstraZeneca", "United Kingdom", [("10", "mg", "Film-coated tablet", "28", 95.75, "Prescription"), ("20", "mg", "Film-coated tablet", "28", 141.1, "Prescription")]),
        ("ROSUVAST", "SPIMACO", "Saudi Arabia", [("10", "mg", "Film-coated tablet", "30", 54.6, "Prescription")]),
    ]),
    ("CLOPIDOGREL", "Generic", [
        ("PLAVIX", "Sanofi", "France", [("75", "mg", "Film-coated tablet", "28", 119.9, "Prescription")]),
        ("CLOPEX", "Tabuk Pharmaceuticals", "Saudi Arabia", [("75", "mg", "Film-coated tablet", "30", 64.35, "Prescription")]),
    ]),
    ("ACETYLSALICYLIC ACID", "Generic", [
        ("ASPIRIN PROTECT", "Bayer", "Germany", [("100", "mg", "Gastro-resistant tablet", "30", 9.85, "OTC")]),
        ("JUSPRIN", "Julphar", "United Arab Emirates", [("81", "mg", "Chewable tablet", "30", 4.2, "OTC")]),
    ]),
    ("SALBUTAMOL", "Generic", [
        ("VENTOLIN", "GlaxoSmithKline", "United Kingdom", [("100", "mcg/dose", "Pressurised inhalation suspension", "200 doses", 17.65, "Prescription"), ("2.5", "mg/2.5ml", "Nebuliser solution", "20 nebules", 25.9, "Prescription")]),
        ("BUTALIN", "Julphar", "United Arab Emirates", [("2", "mg/5ml", "Syrup", "125 ml", 6.4, "Prescription")]),
        ("ASTHALIN", "Cipla", "India", [("100", "mcg/dose", "Pressurised inhalation suspension", "200 doses", 12.8, "Prescription")]),
    ]),
    ("MONTELUKAST", "Generic", [
        ("SINGULAIR", "Organon", "Netherlands", [("10", "mg", "Film-coated tablet", "28", 96.85, "Prescription"), ("4", "mg", "Granules", "28 sachets", 81.3, "Prescription")]),
        ("MONTIGET", "Getz Pharma", "Pakistan", [("10", "mg", "Film-coated tablet", "14", 29.7, "Prescription")]),
        ("LUKAIR", "SPIMACO", "Saudi Arabia", [("10", "mg", "Film-coated tablet", "30", 52.15, "Prescription"), ("5", "mg", "Chewable tablet", "30", 44.6, "Prescription")]),
    ]),
    ("BUDESONIDE, FORMOTEROL FUMARATE DIHYDRATE", "Generic", [
        ("SYMBICORT TURBUHALER", "AstraZeneca", "Sweden", [("160/4.5", "mcg/dose", "Inhalation powder", "120 doses", 179.45, "Prescription")]),
    ]),
    ("DESLORATADINE", "Generic", [
        ("AERIUS", "Organon", "Netherlands", [("5", "mg", "Film-coated tablet", "20", 34.2, "Prescription"), ("0.5", "mg/ml", "Oral solution", "60 ml", 24.7, "Prescription")]),
        ("DESLORAN", "Jamjoom Pharma", "Saudi Arabia", [("5", "mg", "Film-coated tablet", "20", 21.35, "Prescription")]),
    ]),
    ("CETIRIZINE DIHYDROCHLORIDE", "Generic", [
        ("ZYRTEC", "UCB", "Belgium", [("10", "mg", "Film-coated tablet", "20", 19.4, "OTC"), ("1", "mg/ml", "Oral solution", "75 ml", 14.9, "OTC")]),
        ("CETRIZIN", "Riyadh Pharma", "Saudi Arabia", [("10", "mg", "Film-coated tablet", "20", 9.8, "OTC")]),
    ]),
    ("LEVOTHYROXINE SODIUM", "Generic", [
        ("EUTHYROX", "Merck", "Germany", [("50", "mcg", "Tablet", "100", 16.45, "Prescription"), ("100", "mcg", "Tablet", "100", 18.2, "Prescription")]),
        ("ELTROXIN", "Aspen", "South Africa", [("100", "mcg", "Tablet", "100", 17.1, "Prescription")]),
    ]),
    ("ESCITALOPRAM", "Generic", [
        ("CIPRALEX", "Lundbeck", "Denmark", [("10", "mg", "Film-coated tablet", "28", 102.3, "Prescription")]),
        ("ESCITA", "SPIMACO", "Saudi Arabia", [("10", "mg", "Film-coated tablet", "28", 61.45, "Prescription")]),
    ]),
    ("PREGABALIN", "Generic", [
        ("LYRICA", "Pfizer", "United States", [("75", "mg", "Hard capsule", "14", 62.75, "Prescription"), ("150", "mg", "Hard capsule", "56", 248.6, "Prescription")]),
        ("PREGAB", "Tabuk Pharmaceuticals", "Saudi Arabia", [("75", "mg", "Hard capsule", "28", 69.3, "Prescription")]),
    ]),
    ("CHOLECALCIFEROL", "Generic", [
        ("VIDROP", "Medical Union", "Egypt", [("2800", "IU/ml", "Oral drops", "15 ml", 24.5, "OTC")]),
        ("DECAL", "SPIMACO", "Saudi Arabia", [("50000", "IU", "Soft capsule", "4", 28.75, "Prescription")]),
    ]),
    ("ADALIMUMAB", "Biological", [
        ("HUMIRA", "AbbVie", "United States", [("40", "mg/0.4ml", "Solution for injection in pre-filled pen", "2 pens", 4312.5, "Prescription")]),
        ("AMGEVITA", "Amgen", "United States", [("40", "mg/0.8ml", "Solution for injection in pre-filled pen", "2 pens", 2984.0, "Prescription")]),
    ]),
    ("FLUCONAZOLE", "Generic", [
        ("DIFLUCAN", "Pfizer", "United States", [("150", "mg", "Hard capsule", "1", 21.9, "Prescription")]),
        ("FLUCAN", "Jamjoom Pharma", "Saudi Arabia", [("150", "mg", "Hard capsule", "1", 11.6, "Prescription")]),
    ]),
    ("OSELTAMIVIR", "Generic", [
        ("TAMIFLU", "Roche", "Switzerland", [("75", "mg", "Hard capsule", "10", 98.4, "Prescription"), ("6", "mg/ml", "Powder for oral suspension", "65 ml", 87.6, "Prescription")]),
        ("OSELTA", "SPIMACO", "Saudi Arabia", [("75", "mg", "Hard capsule", "10", 61.2, "Prescription")]),
    ]),
    ("ONDANSETRON", "Generic", [
        ("ZOFRAN", "Novartis", "Switzerland", [("8", "mg", "Film-coated tablet", "10", 96.3, "Prescription"), ("4", "mg/2ml", "Solution for injection", "5 ampoules", 74.5, "Prescription")]),
        ("EMETRON", "Jamjoom Pharma", "Saudi Arabia", [("4", "mg", "Orodispersible tablet", "10", 38.9, "Prescription")]),
        ("ZOFRON", "Tabuk Pharmaceuticals", "Saudi Arabia", [("8", "mg", "Film-coated tablet", "10", 44.25, "Prescription")]),
    ]),
    ("DOMPERIDONE", "Generic", [
        ("MOTILIUM", "Janssen", "Belgium", [("10", "mg", "Film-coated tablet", "30", 14.6, "Prescription"), ("1", "mg/ml", "Oral suspension", "100 ml", 11.85, "Prescription")]),
        ("DOMPY", "Riyadh Pharma", "Saudi Arabia", [("10", "mg", "Film-coated tablet", "30", 8.4, "Prescription")]),
    ]),
    ("HYOSCINE BUTYLBROMIDE", "Generic", [
        ("BUSCOPAN", "Sanofi", "France", [("10", "mg", "Sugar-coated tablet", "20", 11.5, "OTC"), ("20", "mg/ml", "Solution for injection", "5 ampoules", 16.9, "Prescription")]),
        ("SCOPINAL", "SPIMACO", "Saudi Arabia", [("10", "mg", "Film-coated tablet", "20", 6.9, "OTC")]),
    ]),
    ("MEBEVERINE HYDROCHLORIDE", "Generic", [
        ("DUSPATALIN", "Abbott", "Netherlands", [("200", "mg", "Modified-release capsule", "30", 58.35, "Prescription"), ("135", "mg", "Film-coated tablet", "30", 34.8, "Prescription")]),
        ("COLOSPA", "Tabuk Pharmaceuticals", "Saudi Arabia", [("135", "mg", "Film-coated tablet", "30", 19.75, "Prescription")]),
    ]),
    ("LOPERAMIDE HYDROCHLORIDE", "Generic", [
        ("IMODIUM", "Johnson & Johnson", "Belgium", [("2", "mg", "Hard capsule", "12", 12.3, "OTC")]),
        ("LOPRAMIDE", "Riyadh Pharma", "Saudi Arabia", [("2", "mg", "Hard capsule", "12", 6.2, "OTC")]),
    ]),
    ("FUROSEMIDE", "Generic", [
        ("LASIX", "Sanofi", "France", [("40", "mg", "Tablet", "20", 6.45, "Prescription"), ("20", "mg/2ml", "Solution for injection", "5 ampoules", 9.6, "Prescription")]),
        ("FUSIX", "Jamjoom Pharma", "Saudi Arabia", [("40", "mg", "Tablet", "20", 4.1, "Prescription")]),
    ]),
    ("SPIRONOLACTONE", "Generic", [
        ("ALDACTONE", "Pfizer", "United States", [("25", "mg", "Film-coated tablet", "20", 13.75, "Prescription"), ("100", "mg", "Film-coated tablet", "20", 34.5, "Prescription")]),
        ("SPIROLONE", "SPIMACO", "Saudi Arabia", [("25", "mg", "Film-coated tablet", "20", 8.8, "Prescription")]),
    ]),
    ("WARFARIN SODIUM", "Generic", [
        ("MAREVAN", "Orion", "Finland", [("5", "mg", "Tablet", "100", 21.4, "Prescription"), ("1", "mg", "Tablet", "100", 16.3, "Prescription")]),
        ("COUMADIN", "Bristol-Myers Squibb", "United States", [("5", "mg", "Tablet", "30", 18.9, "Prescription")]),
    ]),
    ("RIVAROXABAN", "NCE", [
        ("XARELTO", "Bayer", "Germany", [("20", "mg", "Film-coated tablet", "28", 289.5, "Prescription"), ("15", "mg", "Film-coated tablet", "28", 289.5, "Prescription"), ("10", "mg", "Film-coated tablet", "10", 112.85, "Prescription")]),
        ("RIVAXA", "Jamjoom Pharma", "Saudi Arabia", [("20", "mg", "Film-coated tablet", "28", 174.2, "Prescription")]),
    ]),
    ("APIXABAN", "NCE", [
        ("ELIQUIS", "Bristol-Myers Squibb", "United States", [("5", "mg", "Film-coated tablet", "60", 322.6, "Prescription"), ("2.5", "mg", "Film-coated tablet", "60", 322.6, "Prescription")]),
        ("APIXA", "SPIMACO", "Saudi Arabia", [("5", "mg", "Film-coated tablet", "60", 198.35, "Prescription")]),
    ]),
    ("ENOXAPARIN SODIUM", "Biological", [
        ("CLEXANE", "Sanofi", "France", [("40", "mg/0.4ml", "Solution for injection in pre-filled syringe", "10 syringes", 231.4, "Prescription"), ("60", "mg/0.6ml", "Solution for injection in pre-filled syringe", "10 syringes", 318.75, "Prescription")]),
        ("INHIXA", "Techdow", "China", [("40", "mg/0.4ml", "Solution for injection in pre-filled syringe", "10 syringes", 164.9, "Prescription")]),
    ]),
    ("PREDNISOLONE", "Generic", [
        ("PREDNISOLONE JAMJOOM", "Jamjoom Pharma", "Saudi Arabia", [("5", "mg", "Tablet", "30", 5.4, "Prescription")]),
        ("PEDIPRED", "SPIMACO", "Saudi Arabia", [("15", "mg/5ml", "Oral solution", "100 ml", 19.2, "Prescription")]),
        ("SOLUPRED", "Sanofi", "France", [("20", "mg", "Orodispersible tablet", "20", 23.65, "Prescription")]),
    ]),
    ("DEXAMETHASONE", "Generic", [
        ("DEXAMED", "Medochemie", "Cyprus", [("8", "mg/2ml", "Solution for injection", "10 ampoules", 27.9, "Prescription")]),
        ("DECADRON", "Merck", "United States", [("0.5", "mg", "Tablet", "30", 6.35, "Prescription")]),
    ]),
    ("HYDROCORTISONE", "Generic", [
        ("SOLU-CORTEF", "Pfizer", "United States", [("100", "mg", "Powder for solution for injection", "1 vial", 21.85, "Prescription")]),
        ("HYDROCORT", "Julphar", "United Arab Emirates", [("1", "%", "Cream", "15 g", 7.2, "OTC")]),
    ]),
    ("FUSIDIC ACID", "Generic", [
        ("FUCIDIN", "Leo Pharma", "Denmark", [("2", "%", "Cream", "15 g", 19.9, "Prescription"), ("2", "%", "Ointment", "15 g", 19.9, "Prescription")]),
        ("FUSIDIN", "Jamjoom Pharma", "Saudi Arabia", [("2", "%", "Cream", "15 g", 11.4, "Prescription")]),
    ]),
    ("MUPIROCIN", "Generic", [
        ("BACTROBAN", "GlaxoSmithKline", "United Kingdom", [("2", "%", "Ointment", "15 g", 24.3, "Prescription")]),
        ("MUPIDERM", "Tabuk Pharmaceuticals", "Saudi Arabia", [("2", "%", "Ointment", "15 g", 13.7, "Prescription")]),
    ]),
    ("MICONAZOLE", "Generic", [
        ("DAKTARIN", "Janssen", "Belgium", [("2", "%", "Oral gel", "40 g", 18.15, "OTC"), ("2", "%", "Cream", "30 g", 16.4, "OTC")]),
        ("MICOGEL", "Riyadh Pharma", "Saudi Arabia", [("2", "%", "Oral gel", "40 g", 9.6, "OTC")]),
    ]),
    ("TAMSULOSIN HYDROCHLORIDE", "Generic", [
        ("OMNIC OCAS", "Astellas", "Netherlands", [("0.4", "mg", "Prolonged-release tablet", "30", 86.2, "Prescription")]),
        ("TAMSUL", "SPIMACO", "Saudi Arabia", [("0.4", "mg", "Modified-release capsule", "30", 48.5, "Prescription")]),
    ]),
    ("SILDENAFIL", "Generic", [
        ("VIAGRA", "Pfizer", "United States", [("50", "mg", "Film-coated tablet", "4", 101.25, "Prescription"), ("100", "mg", "Film-coated tablet", "4", 142.9, "Prescription")]),
        ("SILDAMAX", "Jamjoom Pharma", "Saudi Arabia", [("100", "mg", "Film-coated tablet", "4", 52.3, "Prescription")]),
    ]),
    ("LEVETIRACETAM", "Generic", [
        ("KEPPRA", "UCB", "Belgium", [("500", "mg", "Film-coated tablet", "50", 214.6, "Prescription"), ("100", "mg/ml", "Oral solution", "300 ml", 236.45, "Prescription")]),
        ("LEVEPRA", "SPIMACO", "Saudi Arabia", [("500", "mg", "Film-coated tablet", "50", 128.7, "Prescription")]),
    ]),
    ("SODIUM VALPROATE", "Generic", [
        ("DEPAKINE CHRONO", "Sanofi", "France", [("500", "mg", "Prolonged-release tablet", "30", 44.8, "Prescription")]),
        ("DEPAKINE", "Sanofi", "France", [("200", "mg/ml", "Oral solution", "40 ml", 21.95, "Prescription")]),
    ]),
    ("SERTRALINE", "Generic", [
        ("LUSTRAL", "Pfizer", "United States", [("50", "mg", "Film-coated tablet", "30", 86.35, "Prescription")]),
        ("SERLIFT", "Jamjoom Pharma", "Saudi Arabia", [("50", "mg", "Film-coated tablet", "30", 48.1, "Prescription")]),
    ]),
    ("OMALIZUMAB", "Biological", [
        ("XOLAIR", "Novartis", "Switzerland", [("150", "mg/ml", "Solution for injection in pre-filled syringe", "1 syringe", 1643.25, "Prescription")]),
    ]),
    ("SEMAGLUTIDE", "Biological", [
        ("OZEMPIC", "Novo Nordisk", "Denmark", [("1", "mg/dose", "Solution for injection in pre-filled pen", "1 pen", 498.9, "Prescription"), ("0.25", "mg/dose", "Solution for injection in pre-filled pen", "1 pen", 498.9, "Prescription")]),
        ("RYBELSUS", "Novo Nordisk", "Denmark", [("7", "mg", "Tablet", "30", 437.5, "Prescription")]),
    ]),
    ("INSULIN ASPART", "Biological", [
        ("NOVORAPID FLEXPEN", "Novo Nordisk", "Denmark", [("100", "IU/ml", "Solution for injection in pre-filled pen", "5 pens", 189.6, "Prescription")]),
        ("FIASP FLEXTOUCH", "Novo Nordisk", "Denmark", [("100", "IU/ml", "Solution for injection in pre-filled pen", "5 pens", 214.3, "Prescription")]),
    ]),
    ("EMPAGLIFLOZIN", "NCE", [
        ("JARDIANCE", "Boehringer Ingelheim", "Germany", [("10", "mg", "Film-coated tablet", "30", 178.4, "Prescription"), ("25", "mg", "Film-coated tablet", "30", 196.15, "Prescription")]),
        ("EMPAGLI", "SPIMACO", "Saudi Arabia", [("10", "mg", "Film-coated tablet", "30", 104.8, "Prescription")]),
    ]),
    ("DAPAGLIFLOZIN", "NCE", [
        ("FORXIGA", "AstraZeneca", "United Kingdom", [("10", "mg", "Film-coated tablet", "28", 164.2, "Prescription")]),
        ("DAPAZIN", "Jamjoom Pharma", "Saudi Arabia", [("10", "mg", "Film-coated tablet", "28", 98.65, "Prescription")]),
    ]),
]

# Written after the group of that scientific name, outside the numbering of the generated rows: the
# combinations with every ingredient, prices with letters around the number, no scientific name, no price.
def _row(trade, scientific, strength, form, pack, price, company, country, product_type):
    row = {"Trade Name": trade}
    if scientific:
        row["Scientific Name"] = scientific
    row.update({"Strength": strength, "Strength Unit": "mg", "Pharmaceutical form": form, "Package size": pack})
    if price is not None:
        row["Public price"] = price
    row.update({"Legal Status": "OTC", "Marketing Company": company, "Marketing Country": country,
                "Product type": product_type})
    return row


SAUDI_AFTER = {
    "PARACETAMOL": [
        _row("PANADOL EXTRA", "PARACETAMOL, CAFFEINE", "500/65", "Film-coated tablet", "24", "SAR 11.90",
             "GlaxoSmithKline", "United Kingdom", "Generic"),
        _row("PANADOL NIGHT", "PARACETAMOL, DIPHENHYDRAMINE", "500/25", "Film-coated tablet", "20", "13.40 SR",
             "GlaxoSmithKline", "United Kingdom", "Generic"),
        _row("HERBAL CALM", None, "250", "Capsule", "30", "19.00", "Tabuk", "Saudi Arabia", "Herbal"),
        _row("FEVADOL PLUS", "PARACETAMOL, CAFFEINE", "500/65", "Tablet", "20", None, "SPIMACO", "Saudi Arabia",
             "Generic"),
    ],
}
