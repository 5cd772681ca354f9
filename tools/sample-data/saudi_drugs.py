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
]
