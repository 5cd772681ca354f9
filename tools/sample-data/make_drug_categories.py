#!/usr/bin/env python3
"""Writes the eight sample drug-category databases into assets/ (the build enciphers them).

Samples for development, not clinical reference: well-known products registered in Egypt, with made-up
registration numbers and dates. A few records carry the leaflet names that the sample repository holds
(see tests/fixtures/repo/leaflets.txt) and the odd shapes the pages must handle: no "PDF Path", an empty
one, a path without backslashes, a null or a numeric value.
Run from the repository root: python3 tools/sample-data/make_drug_categories.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
LEAF_DIR = "D:\\EDA\\Leaflets\\"


def rec(trade, generics, reg, applicant, form, date, pdf=None, **extra):
    r = {
        "Trade Name": trade,
        "Generics": generics,
        "Registration No": reg,
        "Applicant": applicant,
        "Dosage Form": form,
        "Registration Date": date,
    }
    r.update({k.replace("_", " "): v for k, v in extra.items()})
    if pdf is not None:
        r["PDF Path"] = pdf
    return r


def leaf(name):
    return LEAF_DIR + name


HUMAN = [
    rec("Panadol Extra", "Paracetamol 500 mg + Caffeine 65 mg", "12478/2016", "GlaxoSmithKline",
        "Film-coated tablets", "2016-03-14", leaf("Panadol Extra_500mg.pdf"), Pack_Size=24),
    rec("Augmentin 1 g", "Amoxicillin 875 mg + Clavulanic acid 125 mg", "10311/2012", "GlaxoSmithKline",
        "Film-coated tablets", "2012-09-02", leaf("Augmentin 1g.pdf"), Pack_Size=14),
    rec("Brufen 400 mg", "Ibuprofen 400 mg", "8843/2009", "Abbott", "Film-coated tablets", "2009-05-21",
        leaf("Brufen 400.pdf"), Pack_Size=30),
    rec("Concor 5 mg", "Bisoprolol fumarate 5 mg", "14902/2018", "Merck", "Film-coated tablets", "2018-01-10",
        leaf("Concor 5_mg.pdf"), Pack_Size=30),
    rec("Cataflam 50 mg", "Diclofenac potassium 50 mg", "7720/2007", "Novartis", "Sugar-coated tablets",
        "2007-11-30", leaf("Cataflam 50_mg.pdf"), Pack_Size=20),
    rec("Antinal 200 mg", "Nifuroxazide 200 mg", "9561/2010", "Amoun Pharmaceutical", "Capsules", "2010-06-18",
        "", Pack_Size=24),
    rec("Flagyl 500 mg", "Metronidazole 500 mg", "6634/2005", "Sanofi", "Film-coated tablets", "2005-02-07",
        Pack_Size=20),
    rec("Glucophage 500 mg", "Metformin hydrochloride 500 mg", "11207/2014", "Merck", "Film-coated tablets",
        "2014-04-25", "Glucophage_500.pdf", Pack_Size=50),
    rec("Nexium 40 mg", "Esomeprazole magnesium 40 mg", "13345/2017", "AstraZeneca", "Gastro-resistant tablets",
        "2017-08-09", leaf("Nexium_40mg.pdf"), Pack_Size=14),
    rec("Ventolin Inhaler", "Salbutamol 100 mcg/dose", "5981/2004", "GlaxoSmithKline", "Pressurised inhalation",
        "2004-10-12", leaf("Ventolin_inhaler.pdf"), Pack_Size=1),
    rec("Congestal", "Paracetamol 650 mg + Pseudoephedrine 60 mg + Chlorpheniramine 4 mg", "8120/2008",
        "Sigma Pharmaceutical Industries", "Tablets", "2008-12-01", leaf("Congestal_tab.pdf"), Pack_Size=20),
    rec("Zyrtec 10 mg", "Cetirizine dihydrochloride 10 mg", "9904/2011", "UCB Pharma", "Film-coated tablets",
        "2011-03-03", leaf("Zyrtec_10mg.pdf"), Pack_Size=20),
    rec("Lipitor 20 mg", "Atorvastatin calcium 20 mg", "12955/2016", "Pfizer", "Film-coated tablets",
        "2016-07-19", leaf("Lipitor_20mg.pdf"), Pack_Size=30),
    rec("Ciprobay 500 mg", "Ciprofloxacin 500 mg", "7012/2006", "Bayer", "Film-coated tablets", "2006-09-27",
        leaf("Ciprobay_500mg.pdf"), Pack_Size=10),
    rec("Controloc 40 mg", "Pantoprazole 40 mg", "12034/2015", "Takeda", "Gastro-resistant tablets", "2015-02-16",
        leaf("Controloc_40mg.pdf"), Pack_Size=14),
    rec("Ketofan 75 mg", "Diclofenac sodium 75 mg / 3 ml", "10877/2013", "Amriya Pharmaceutical Industries",
        "Ampoules for injection", "2013-05-05", leaf("Ketofan_75mg.pdf"), Pack_Size=6),
    rec("Omega 3 Plus", None, "15120/2019", "Pharco Pharmaceuticals", "Soft gelatin capsules", "2019-10-22",
        Pack_Size=30),
]

VET = [
    rec("Ivomec 1%", "Ivermectin 10 mg/ml", "V-1203/2011", "Boehringer Ingelheim", "Injectable solution",
        "2011-04-02", leaf("Ivomec_1pct.pdf"), Species="Cattle, sheep, camels"),
    rec("Baytril 10%", "Enrofloxacin 100 mg/ml", "V-0988/2009", "Bayer Animal Health", "Oral solution",
        "2009-08-15", leaf("Baytril_10pct.pdf"), Species="Poultry"),
    rec("Terramycin LA", "Oxytetracycline 200 mg/ml", "V-0754/2006", "Zoetis", "Injectable solution",
        "2006-01-20", leaf("Terramycin_LA.pdf"), Species="Cattle, sheep, goats"),
    rec("Albendazole 10% Pharma Swede", "Albendazole 100 mg/ml", "V-1410/2014", "Pharma Swede",
        "Oral suspension", "2014-03-11", Species="Sheep, goats"),
    rec("Butox 5%", "Deltamethrin 50 mg/ml", "V-0631/2005", "MSD Animal Health", "Pour-on and spray concentrate",
        "2005-06-06", leaf("Butox_5pct.pdf"), Species="Cattle, sheep"),
    rec("Amprolium 20% Atco", "Amprolium hydrochloride 200 mg/g", "V-1575/2016", "Atco Pharma",
        "Water-soluble powder", "2016-09-29", "", Species="Poultry"),
    rec("Vetoquinol Marbocyl 10%", "Marbofloxacin 100 mg/ml", "V-1822/2018", "Vetoquinol", "Injectable solution",
        "2018-12-04", leaf("Marbocyl_10pct.pdf"), Species="Cattle, pigs"),
    rec("Dectomax", "Doramectin 10 mg/ml", "V-1301/2012", "Zoetis", "Injectable solution", "2012-07-17",
        leaf("Dectomax_inj.pdf"), Species="Cattle, sheep"),
]

HERBAL = [
    rec("Sinupret", "Gentian root, primula flower, sorrel herb, elder flower, verbena herb", "H-0412/2010",
        "Bionorica", "Coated tablets", "2010-02-18", leaf("Sinupret_tab.pdf")),
    rec("Prospan Syrup", "Ivy leaf dry extract 7 mg/ml", "H-0533/2012", "Engelhard Arzneimittel", "Syrup",
        "2012-11-08", leaf("Prospan_syrup.pdf")),
    rec("Tebonin 120 mg", "Ginkgo biloba leaf extract EGb 761 120 mg", "H-0620/2014", "Dr. Willmar Schwabe",
        "Film-coated tablets", "2014-05-30", leaf("Tebonin_120mg.pdf")),
    rec("Legalon 140", "Silymarin 140 mg (milk thistle fruit extract)", "H-0301/2008", "Madaus", "Capsules",
        "2008-03-25", leaf("Legalon_140.pdf")),
    rec("Iberogast", "Iberis amara, angelica root, chamomile flower, caraway, milk thistle, balm, peppermint, "
        "celandine, liquorice root", "H-0715/2016", "Steigerwald", "Oral drops", "2016-08-12",
        leaf("Iberogast_drops.pdf")),
    rec("Cystone", "Didymocarpus pedicellata, Saxifraga ligulata, Rubia cordifolia", "H-0488/2011", "Himalaya",
        "Tablets", "2011-10-01", ""),
    rec("Rowatinex", "Pinene, camphene, cineol, fenchone, borneol, anethol", "H-0207/2006", "Rowa Pharmaceuticals",
        "Soft capsules", "2006-12-14", leaf("Rowatinex_caps.pdf")),
    rec("Sedofan", "Valerian root, passion flower, hops extracts", "H-0841/2018", "Sedico", "Film-coated tablets",
        "2018-06-21"),
]

COSMETICS = [
    rec("Bioderma Sensibio H2O", "Aqua, PEG-6 caprylic/capric glycerides, cucumis sativus fruit extract",
        "C-21045/2017", "NAOS", "Micellar water", "2017-04-11", leaf("Sensibio_H2O.pdf")),
    rec("La Roche-Posay Effaclar Duo+", "Aqua, niacinamide, salicylic acid, zinc PCA, piroctone olamine",
        "C-22310/2019", "L'Oreal", "Cream", "2019-01-28", leaf("Effaclar_Duo.pdf")),
    rec("Vichy Mineral 89", "Aqua, Vichy mineralising water, hyaluronic acid", "C-22877/2020", "L'Oreal",
        "Serum", "2020-09-03", ""),
    rec("Eva Skin Clinic Hair Cream", "Aqua, mineral oil, glycerin, panthenol, keratin", "C-18230/2013",
        "Eva Pharma", "Hair cream", "2013-06-17"),
    rec("Starville Whitening Cream", "Aqua, kojic acid dipalmitate, arbutin, licorice extract", "C-19922/2015",
        "Starville", "Cream", "2015-10-05"),
    rec("Cetaphil Gentle Skin Cleanser", "Aqua, cetyl alcohol, propylene glycol, sodium lauryl sulfate",
        "C-17105/2012", "Galderma", "Cleanser", "2012-02-29"),
    rec("Nivea Soft", "Aqua, glycerin, jojoba oil, vitamin E", "C-16044/2011", "Beiersdorf", "Cream",
        "2011-07-07"),
    rec("Garnier Micellar Cleansing Water", "Aqua, hexylene glycol, glycerin, poloxamer 184", "C-21566/2018",
        "L'Oreal", "Micellar water", "2018-03-19"),
    rec("Avene Cicalfate+ Repair Cream", "Avene thermal spring water, copper sulfate, zinc sulfate, sucralfate",
        "C-20134/2016", "Pierre Fabre", "Cream", "2016-11-23"),
    rec("Eucerin UreaRepair 10%", "Aqua, urea, glycerin, lactic acid, ceramide", "C-20788/2017", "Beiersdorf",
        "Lotion", "2017-12-08"),
    rec("Mustela Hydra Bebe", "Aqua, avocado perseose, sunflower oleodistillate", "C-19480/2014",
        "Laboratoires Expanscience", "Body lotion", "2014-08-26"),
    rec("Seba Med Liquid Face and Body Wash", "Aqua, sodium laureth sulfate, allantoin, panthenol", "C-17790/2012",
        "Sebapharma", "Wash", "2012-10-15"),
    rec("Pharmaceris Whitening Night Cream", "Aqua, azelaic acid, ascorbyl glucoside, niacinamide",
        "C-22105/2019", "Dr Irena Eris", "Cream", "2019-05-14"),
    rec("Beesline Whitening Roll-On", "Aqua, aluminium chlorohydrate, licorice extract", "C-18904/2014",
        "Beesline", "Roll-on deodorant", "2014-01-30"),
    rec("Bobana Hair Gel", "Aqua, PVP, carbomer, glycerin", "C-23001/2021", "Bobana", "Hair gel", "2021-02-22"),
]
# A product registered without a trade name: its card shows no title.
COSMETICS.append({"Generics": "Aqua, zinc oxide, titanium dioxide", "Registration No": "C-23345/2021",
                  "Applicant": "Unknown applicant", "Dosage Form": "Sunscreen", "Registration Date": "2021-07-01"})

SUPPLEMENTS = [
    rec("Centrum Adults", "Multivitamins and minerals", "S-3302/2015", "Pfizer Consumer Healthcare", "Tablets",
        "2015-01-19", leaf("Centrum_adults.pdf")),
    rec("Pharmaton", "Ginseng G115 extract, vitamins, minerals", "S-2104/2010", "Boehringer Ingelheim",
        "Capsules", "2010-05-12", leaf("Pharmaton_caps.pdf")),
    rec("Osteocare", "Calcium 400 mg + Magnesium 150 mg + Zinc + Vitamin D3", "S-2877/2013", "Vitabiotics",
        "Tablets", "2013-09-09", leaf("Osteocare_tab.pdf")),
    rec("Feroglobin B12", "Iron, folic acid, vitamin B12, zinc", "S-2990/2014", "Vitabiotics", "Syrup",
        "2014-02-03", ""),
    rec("Vitamax", "Multivitamins", "S-1812/2009", "Multi Apex Pharma", "Capsules", "2009-04-28"),
    rec("Mega Omega 3", "Omega-3 fish oil 1000 mg", "S-3510/2016", "Mepaco", "Soft gelatin capsules",
        "2016-10-10", leaf("Mega_Omega3.pdf")),
    rec("Magnesium B6 Sedico", "Magnesium lactate + Pyridoxine", "S-3740/2018", "Sedico", "Tablets",
        "2018-08-30"),
    rec("Vitacid C 1000", "Vitamin C 1000 mg", "S-2420/2011", "Pharco Pharmaceuticals", "Effervescent tablets",
        "2011-12-12", leaf("Vitacid_C1000.pdf")),
]

COMPLEMENTARY = [
    rec("Royal Jelly Imtenan", "Royal jelly 1000 mg", "CM-0412/2015", "Imtenan Health Shop", "Capsules",
        "2015-06-01", ""),
    rec("Apitone", "Royal jelly, propolis, bee pollen, honey", "CM-0233/2011", "Apipharma", "Syrup",
        "2011-03-07", leaf("Apitone_syrup.pdf")),
    rec("Black Seed Oil Imtenan", "Nigella sativa seed oil", "CM-0501/2016", "Imtenan Health Shop",
        "Soft gelatin capsules", "2016-11-15"),
    rec("Propolis Plus", "Bee propolis extract", "CM-0611/2018", "Pharco Pharmaceuticals", "Mouth spray",
        "2018-04-19", leaf("Propolis_spray.pdf")),
    rec("Coenzyme Q10 Mepaco", "Ubidecarenone 30 mg", "CM-0355/2013", "Mepaco", "Capsules", "2013-08-21"),
    rec("Glucosamine Plus", "Glucosamine sulphate 1500 mg + Chondroitin 1200 mg", "CM-0288/2012",
        "Eva Pharma", "Sachets", "2012-01-26", leaf("Glucosamine_Plus.pdf")),
]

BIOLOGICAL = [
    rec("Engerix-B 20 mcg", "Hepatitis B surface antigen, recombinant", "B-0211/2008", "GlaxoSmithKline",
        "Suspension for injection", "2008-02-14", leaf("Engerix_B.pdf"), Storage="2-8 C"),
    rec("Mixtard 30 HM", "Human insulin, biphasic isophane 30/70, 100 IU/ml", "B-0102/2004", "Novo Nordisk",
        "Suspension for injection", "2004-09-13", leaf("Mixtard_30.pdf"), Storage="2-8 C"),
    rec("Humira 40 mg", "Adalimumab 40 mg/0.4 ml", "B-0588/2016", "AbbVie", "Pre-filled pen", "2016-05-26",
        leaf("Humira_40mg.pdf"), Storage="2-8 C"),
    rec("Enbrel 50 mg", "Etanercept 50 mg", "B-0470/2014", "Pfizer", "Pre-filled syringe", "2014-10-30",
        leaf("Enbrel_50mg.pdf"), Storage="2-8 C"),
    rec("Prevenar 13", "Pneumococcal polysaccharide conjugate vaccine, 13-valent", "B-0399/2012", "Pfizer",
        "Suspension for injection", "2012-12-03", "", Storage="2-8 C"),
    rec("Rotarix", "Rotavirus vaccine, live attenuated", "B-0345/2011", "GlaxoSmithKline", "Oral suspension",
        "2011-07-22", leaf("Rotarix.pdf"), Storage="2-8 C"),
    rec("Eprex 4000 IU", "Epoetin alfa 4000 IU/0.4 ml", "B-0266/2009", "Janssen-Cilag", "Pre-filled syringe",
        "2009-03-16", Storage="2-8 C"),
]

BIOCIDES = [
    rec("Dettol Antiseptic Liquid", "Chloroxylenol 4.8% w/v", "BC-1102/2010", "Reckitt Benckiser",
        "Liquid concentrate", "2010-01-11", leaf("Dettol_liquid.pdf")),
    rec("Betadine Antiseptic Solution 10%", "Povidone-iodine 10% w/v", "BC-0907/2007", "Mundipharma",
        "Topical solution", "2007-06-28", leaf("Betadine_10pct.pdf")),
    rec("Savlon Antiseptic", "Chlorhexidine gluconate 0.3% + Cetrimide 3%", "BC-1245/2012", "Johnson & Johnson",
        "Liquid", "2012-09-17"),
    rec("Raid Multi Insect Killer", "Tetramethrin, cypermethrin, imiprothrin", "BC-1530/2015", "SC Johnson",
        "Aerosol", "2015-04-08", ""),
    rec("Clorox Bleach", "Sodium hypochlorite 5.25%", "BC-1318/2013", "Clorox Egypt", "Liquid", "2013-11-04",
        leaf("Clorox_bleach.pdf")),
    rec("Sterillium", "Propan-2-ol 45%, propan-1-ol 30%, mecetronium etilsulfate", "BC-1677/2017", "Hartmann",
        "Hand rub solution", "2017-02-01", leaf("Sterillium.pdf")),
]

FILES = {
    "human_pharm.json": HUMAN,
    "vet_drugs.json": VET,
    "herbal_medicine.json": HERBAL,
    "cosmetics.json": COSMETICS,
    "dietary_supplement.json": SUPPLEMENTS,
    "complementary.json": COMPLEMENTARY,
    "biological_drugs.json": BIOLOGICAL,
    "biocides.json": BIOCIDES,
}

for name, records in FILES.items():
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        json.dump(records, f, ensure_ascii=False, indent=1)
        f.write("\n")
