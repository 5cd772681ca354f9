#!/usr/bin/env python3
"""Writes the calculator's sample name lists and calculator files into assets/calc_names/.

Samples for development, not clinical reference: real paediatric drugs with public standard doses,
enough to exercise every unit and branch of the dose rules. The build enciphers them.
Run from the repository root: python3 tools/sample-data/make_calc_names.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "calc_names")


def entry(unit, dose, notes="", age_range=None, rng=None):
    e = {"unit": unit, "dose": dose, "notes": notes}
    if rng is not None:
        e["range"] = rng
    if age_range is not None:
        e["age_specific"] = "yes"
        e["age_range"] = age_range
    else:
        e["age_specific"] = "no"
    return e


def info(prec, contra, g6pd="No known risk in G6PD deficiency at usual doses."):
    return {"Precautions": prec, "Contraindications": contra, "G6PD Deficiency": g6pd}


def record(information, **entries):
    r = {}
    items = list(entries.items())
    # The first member is the first dosing entry: the page shows its key when it opens.
    for k, v in items:
        r[k.replace("_", " ")] = v
    r.update(information)
    return r


# Syrups and suspensions: category, [(trade name, conc mg/ml)], active name, dose record.
SYRUPS = [
    ("anti_inflammatory", [("Panadol Baby & Infant", 24), ("Cetal 250", "50")], "Paracetamol", record(
        info("Hepatic impairment: reduce the dose.\nDo not combine with other paracetamol products.",
             "Severe hepatic impairment.", "Safe at usual doses; avoid overdose."),
        Fever_or_pain=entry("mg/kg", "10-15", "every 4 to 6 hours, at most 4 doses a day"),
        Loading_dose=entry("mg/kg", "20", "once, then the usual dose", age_range="3m:"))),
    ("anti_inflammatory", [("Brufen 100", 20)], "Ibuprofen", record(
        info("Give with food.\nAsthma: may cause bronchospasm.", "Dehydration: risk of renal injury.\nActive peptic ulcer.",
             "Use with caution."),
        Fever_or_pain=entry("mg/kg", "5 to 10", "every 6 to 8 hours", age_range="6m:"),
        Anti_inflammatory=entry("mg/kg", "10", "three times daily", age_range="6m:"))),
    ("antibiotics", [("E-Mox 250", 50), ("Amoxil 125", 25)], "Amoxicillin", record(
        info("Rash in infectious mononucleosis.", "Penicillin allergy."),
        Usual_dose=entry("mg/kg", "12.5-22.5", "every 12 hours"),
        Otitis_media_high_dose=entry("mg/kg", "40:45", "every 12 hours for 10 days"))),
    ("antibiotics", [("Augmentin 457", 80), ("Hibiotic 312", "50")], "Amoxicillin Clavulanate", record(
        info("Dose by the amoxicillin content.\nGive at the start of a meal.", "Penicillin allergy.\nPrevious cholestatic jaundice with it."),
        Usual_dose=entry("mg/kg", "12.5-22.5", "every 12 hours"),
        Severe_infection=entry("mg/kg", "45", "every 12 hours"))),
    ("antibiotics", [("Zithromax 200", 40), ("Xithrone 200", "40.0")], "Azithromycin", record(
        info("QT prolongation.", "Hepatic disease after previous azithromycin use."),
        Usual_dose=entry("mg/kg", "10", "once daily for 3 days"),
        Pharyngitis=entry("mg/kg", "12", "once daily for 5 days", age_range="2y:"))),
    ("antibiotics", [("Ximacef 100", 20)], "Cefixime", record(
        info("Renal impairment: reduce the dose.", "Cephalosporin allergy."),
        Usual_dose=entry("mg/kg", "8", "once daily", age_range="6m:"))),
    ("anti_viral", [("Zovirax 200", 40)], "Acyclovir", record(
        info("Keep the child well hydrated.", "Hypersensitivity to acyclovir."),
        Chickenpox=entry("mg/kg", "20", "four times daily for 5 days", age_range="2y:"),
        Herpes_simplex=entry("mg/kg", "15", "five times daily for 5 to 7 days"))),
    ("anti_viral", [("Tamiflu 6 mg/ml", 6)], "Oseltamivir", record(
        info("Neuropsychiatric events have been reported.", "Hypersensitivity to oseltamivir."),
        Under_one_year=entry("mg/kg", "3", "twice daily for 5 days", age_range=":1y"),
        Up_to_15_kg=entry("mg", "30", "twice daily for 5 days", age_range="1y:"),
        From_15_to_23_kg=entry("mg", "45", "twice daily for 5 days", age_range="1y:"))),
    ("antifungal", [("Mycostatin", 100000)], "Nystatin", record(
        info("Keep in the mouth as long as possible before swallowing.", "Hypersensitivity to nystatin."),
        Oral_thrush=entry("", "range", "four times daily, after feeds",
                          rng={":11": "1 to 2 ml", "12:": "4 to 6 ml"}))),
    ("antifungal", [("Diflucan 50", 10)], "Fluconazole", record(
        info("Hepatotoxicity: monitor liver tests on long courses.", "Use with drugs that prolong QT."),
        Loading_dose=entry("mg/kg", "6", "day 1 only"),
        Maintenance=entry("mg/kg", "3-6", "once daily from day 2"))),
    ("Anthelmintic", [("Vermox 100", 20)], "Mebendazole", record(
        info("Not established under 1 year.", "Hypersensitivity to mebendazole."),
        Threadworm=entry("mg", "100", "single dose, repeat after 2 weeks", age_range="2y:"),
        Roundworm_and_hookworm=entry("mg", "100", "twice daily for 3 days", age_range="1y:"))),
    ("Anthelmintic", [("Zentel 200", "40")], "Albendazole", record(
        info("Take with food.", "Pregnancy."),
        Children_1_to_2_years=entry("mg", "200", "single dose", age_range="1y:2y"),
        Over_2_years=entry("mg", "400", "single dose", age_range="2y:"))),
    ("git", [("Motilium", 1)], "Domperidone", record(
        info("QT prolongation: use the lowest dose for the shortest time.", "Prolactinoma.\nGastrointestinal bleeding or obstruction."),
        Nausea_and_vomiting=entry("mg/kg", "0.25", "up to three times daily, at most 7 days"))),
    ("git", [("Zofran 4 mg/5 ml", 0.8)], "Ondansetron", record(
        info("QT prolongation.", "Use with apomorphine."),
        Vomiting=entry("mg/kg", "0.15", "single dose, at most 4 mg", age_range="6m:"))),
    ("git", [("Duphalac", 667)], "Lactulose", record(
        info("May cause bloating and cramps at first.", "Galactosaemia.\nIntestinal obstruction."),
        Constipation=entry("ml/kg", "1-2", "daily, in one or two doses"),
        Usual_starting_dose=entry("ml/kg", "0.5", "once daily"))),
    ("git", [("Flagyl 125", 25)], "Metronidazole", record(
        info("Metallic taste.", "Hypersensitivity to nitroimidazoles."),
        Amoebiasis=entry("mg/kg", "10-15", "three times daily for 5 to 10 days"),
        Giardiasis=entry("mg/kg", "5", "three times daily for 5 days"))),
    ("resp", [("Ventolin 2 mg/5 ml", 0.4)], "Salbutamol", record(
        info("Tremor and tachycardia.", "Hypersensitivity to salbutamol."),
        Bronchospasm=entry("mg/kg", "0.1-0.15", "three times daily", age_range="2y:"))),
    ("resp", [("Mucosolvan 15 mg/5 ml", 3)], "Ambroxol", record(
        info("Stop at any skin reaction.", "Under 2 years without medical advice."),
        Productive_cough=entry("mg/kg", "0.5", "three times daily"))),
    ("cold_allergy", [("Zyrtec 5 mg/5 ml", 1)], "Cetirizine", record(
        info("May cause drowsiness.", "Severe renal impairment."),
        Allergy=entry("", "range", "",
                      rng={"6:23": "2.5 ml once daily", "24:71": "2.5 to 5 ml once daily",
                           "72:143": "5 to 10 ml once daily", "144:": "10 ml once daily"}))),
    ("cold_allergy", [("Allergyl 2 mg/5 ml", 0.4)], "Chlorpheniramine", record(
        info("Sedation; paradoxical excitation in young children.", "Under 1 year.\nMAO inhibitors."),
        Allergy=entry("mg/kg", "0.1", "every 6 hours", age_range="1y:"))),
    ("cold_allergy", [("Aerius 0.5 mg/ml", 0.5)], "Desloratadine", record(
        info("Seizures have been reported rarely.", "Hypersensitivity to loratadine."),
        Allergic_rhinitis=entry("", "range", "once daily",
                                rng={"6:11": "2 ml", "12:71": "2.5 ml", "72:143": "5 ml", "144:": "10 ml"}))),
    ("cortico", [("Orapred 15 mg/5 ml", 3)], "Prednisolone", record(
        info("Give in the morning with food.\nDo not stop a long course suddenly.", "Systemic fungal infection.\nLive vaccines at immunosuppressive doses."),
        Asthma_attack=entry("mg/kg", "1-2", "once daily for 3 to 5 days, at most 40 mg"),
        Nephrotic_syndrome=entry("mg/kg", "2", "once daily, at most 60 mg"))),
    ("cortico", [("Dexamethasone 0.5 mg/5 ml", 0.1)], "Dexamethasone", record(
        info("Hyperglycaemia.", "Systemic fungal infection."),
        Croup=entry("mg/kg", "0.15:0.6", "single dose, at most 10 mg"))),
    ("cns", [("Keppra 100 mg/ml", 100)], "Levetiracetam", record(
        info("Behavioural changes.\nRenal impairment: reduce the dose.", "Hypersensitivity to levetiracetam."),
        Starting_dose=entry("mg/kg", "10", "twice daily", age_range="6m:"),
        Maintenance=entry("mg/kg", "10-30", "twice daily", age_range="6m:"))),
    ("cns", [("Depakine 200 mg/5 ml", 40)], "Sodium Valproate", record(
        info("Monitor liver function in the first 6 months.", "Hepatic disease.\nMitochondrial disorders."),
        Epilepsy=entry("mg/kg", "10-15", "twice daily"))),
    ("urine_inc", [("Ditropan 5 mg/5 ml", 1)], "Oxybutynin", record(
        info("Dry mouth, constipation, heat intolerance.", "Urinary retention.\nAngle-closure glaucoma."),
        Bladder_instability=entry("mg", "2.5", "two to three times daily", age_range="5y:"),
        Nocturnal_enuresis=entry("mg/kg", "0.2", "at bedtime", age_range="5y:"))),
]

# The syrup-category calculators have no range tables: where the all-syrups record answers a dose by the
# child's age, the category file holds the same drug with doses the category rule reads.
CATEGORY_RECORDS = {
    "Nystatin": record(
        info("Keep in the mouth as long as possible before swallowing.", "Hypersensitivity to nystatin."),
        Oral_thrush=entry("mg", "200000", "200,000 IU four times daily, after feeds (dose and concentration in IU)")),
    "Cetirizine": record(
        info("May cause drowsiness.", "Severe renal impairment."),
        Allergy=entry("mg/kg", "0.125-0.25", "once daily, at most 10 mg a day", age_range="6m:")),
    "Desloratadine": record(
        info("Seizures have been reported rarely.", "Hypersensitivity to loratadine."),
        Allergic_rhinitis=entry("mg/kg", "0.1", "once daily, at most 5 mg a day", age_range="6m:")),
}

# Vitamins and minerals: looked up by trade name in the vitamin file; "vit" marks them in the all-syrups list.
VITAMINS = [
    ("Haemojet Syrup", "Iron III Hydroxide Polymaltose", 10, record(
        info("Stools turn dark.\nGive between meals.", "Iron overload.\nHaemolytic anaemia."),
        Iron_deficiency_anaemia=entry("mg/kg", "3-6", "elemental iron, once daily for 3 months"),
        Prevention=entry("mg/kg", "1", "elemental iron, once daily"))),
    ("Octozinc Syrup", "Zinc Sulfate", "2", record(
        info("Give after meals to avoid nausea.", "Hypersensitivity to zinc."),
        Diarrhoea_under_6_months=entry("mg", "10", "once daily for 10 to 14 days", age_range=":6m"),
        Diarrhoea_over_6_months=entry("mg", "20", "once daily for 10 to 14 days", age_range="6m:"))),
    ("Sangobion Kids Syrup", "Ferric Pyrophosphate", 6, record(
        info("Stools turn dark.", "Iron overload."),
        Iron_supplement=entry("ml/kg", "0.25", "once daily after a meal"))),
]

# Oral drops (trade name, active name, dose record).
DROPS = [
    ("Adol Drops 100 mg/ml", "Paracetamol", record(
        info("Use the dropper of the pack.", "Severe hepatic impairment.", "Safe at usual doses."),
        Fever=entry("ml/kg", "0.1-0.15", "every 4 to 6 hours"),
        Single_dose=entry("ml/kg", "0.15", "every 6 hours"))),
    ("Vidrop", "Cholecalciferol", record(
        info("Too much vitamin D causes hypercalcaemia.", "Hypercalcaemia."),
        Prevention=entry("", "range", "daily", rng={":11": "2 drops (400 IU)", "12:": "4 drops (800 IU)"}),
        Rickets=entry("drops", "15", "daily for 3 months, then review", age_range="1y:"))),
    ("Haemojet Drops", "Iron Polymaltose Drops", record(
        info("Stools turn dark.", "Iron overload."),
        Treatment=entry("drops/kg", "1-2", "once daily"),
        Prevention=entry("drops/kg", "1", "once daily"))),
    ("Zyrtec Drops", "Cetirizine Drops", record(
        info("May cause drowsiness.", "Severe renal impairment."),
        Infants=entry("ml", "0.25", "once daily", age_range="6m:2y"),
        Children=entry("ml", "0.25-0.5", "once daily", age_range="2y:6y"))),
    ("Disflatyl Drops", "Simethicone", record(
        info("Shake well.", "Intestinal obstruction."),
        Colic=entry("drops", "15-20", "after each feed"))),
]

# Sachets: C is the drug amount in one sachet; Max caps one dose in sachets.
SACHETS = [
    ("Fluimucil 100 mg", "Acetylcysteine", 100, record(
        info("Dissolve in water.", "Under 2 years for mucolysis.") | {"Max": 2.0},
        Mucolytic=entry("sachets", "10", "10 mg/kg two to three times daily", age_range="2y:"),
        Paracetamol_overdose_guide=entry("mg", "100", "see the poison centre protocol"))),
    ("Rehydran", "Oral Rehydration Salts", 1, record(
        info("Dissolve one sachet in 200 ml of water.", "Intestinal obstruction.") | {"Max": 4.0},
        Maintenance=entry("sachets/kg", "0.1", "after each loose stool"),
        Rehydration=entry("sachets/kg", "0.25-0.5", "over 4 hours"))),
    ("Nexium 10 mg Sachet", "Esomeprazole", 10, record(
        info("Give 30 minutes before a meal.", "Use with nelfinavir.") | {"Max": 2.0},
        Reflux=entry("mg", "10", "10 mg once daily", age_range="1y:"),
        Weight_based=entry("sachets", "1", "1 mg/kg once daily"))),
]

# Suppositories: Max caps one dose in suppositories.
SUPPS = [
    ("Cetal 100 mg Supp", "Paracetamol Suppository", record(
        info("Do not combine with other paracetamol products.", "Severe hepatic impairment.") | {"Max": 2.0},
        Fever=entry("supp/kg", "0.15", "every 6 hours"))),
    ("Voltaren 12.5 mg Supp", "Diclofenac Suppository", record(
        info("Give after a bowel movement.", "Proctitis.\nUnder 1 year.") | {"Max": 1.0},
        Pain=entry("supp/kg", "0.08", "up to twice daily", age_range="1y:"))),
    ("Glycerin Infant Supp", "Glycerin", record(
        info("Moisten before use.", "Rectal bleeding.") | {"Max": 1.0},
        Constipation=entry("supp/kg", "0.1", "one suppository once daily when needed"))),
]

# Inhalers and nebuliser solutions: Max caps one dose in the form's own unit.
INHALERS = [
    ("Ventolin Evohaler", "Salbutamol Inhaler", record(
        info("Use a spacer.", "Hypersensitivity to salbutamol.") | {"Max": 10.0},
        Acute_attack=entry("puffs", "2-10", "every 20 minutes for the first hour"),
        Maintenance=entry("puffs", "2", "when needed"))),
    ("Ventolin Nebules", "Salbutamol Nebuliser", record(
        info("Dilute with saline to 3 ml.", "Hypersensitivity to salbutamol.") | {"Max": 5.0},
        Nebulisation=entry("ml/kg", "0.03", "every 20 minutes, up to 3 doses"),
        Fixed_volume=entry("ml", "2.5", "every 4 to 6 hours"))),
    ("Pulmicort Respules", "Budesonide Nebuliser", record(
        info("Rinse the mouth after use.", "Hypersensitivity to budesonide.") | {"Max": 2.0},
        Croup=entry("inhalations", "1-2", "single nebulisation"),
        Asthma=entry("inhalations/kg", "0.1", "twice daily"))),
    ("Flixotide Evohaler", "Fluticasone Inhaler", record(
        info("Use a spacer; rinse the mouth.", "Untreated respiratory infection.") | {"Max": 2.0},
        Asthma=entry("actuation", "1-2", "twice daily", age_range="4y:"))),
]

# Vials and ampoules: C is the drug amount in one vial (mg), S the solvent it is dissolved in.
VIALS = [
    ("Ceftriaxone 500 mg Vial", "Ceftriaxone", 500, "yes", record(
        info("Not with calcium-containing solutions.", "Neonates with hyperbilirubinaemia."),
        Usual_dose=entry("mg/kg", "50-75", "once daily IV or IM"),
        Meningitis=entry("mg/kg", "100", "once daily IV, at most 4 g"))),
    ("Unictam 750 mg Vial", "Ampicillin Sulbactam", 750, "yes", record(
        info("Rash in infectious mononucleosis.", "Penicillin allergy."),
        Usual_dose=entry("mg/kg", "25-50", "every 6 hours IV"))),
    ("Gentamicin 80 mg Amp", "Gentamicin", 40, "no", record(
        info("Monitor renal function and levels.", "Myasthenia gravis."),
        Usual_dose=entry("mg/kg", "5-7.5", "once daily IV"),
        Fixed=entry("mg", "20", "IM, once"))),
    ("Dexamethasone 8 mg Amp", "Dexamethasone Injection", 4, "no", record(
        info("Hyperglycaemia.", "Systemic fungal infection."),
        Croup=entry("mg/kg", "0.6", "single dose IM or IV, at most 10 mg"),
        Volume_per_kg=entry("ml/kg", "0.15", "IV over 5 minutes"))),
    ("Rocephin 1 g Vial", "Ceftriaxone 1 g", 1000, None, record(
        info("Not with calcium-containing solutions.", "Neonates with hyperbilirubinaemia."),
        Usual_dose=entry("mg/kg", "50", "once daily IV"))),
]

# Infusions: C is the drug concentration (mg per ml of the preparation). The rule's value is a volume
# (weight x dose / the mixture's mg per ml), so the unit names that volume and the dose is in mg per kg.
INFUSIONS = [
    ("Perfalgan 10 mg/ml", "Paracetamol Infusion", 10, "no", record(
        info("Infuse over 15 minutes.", "Severe hepatic impairment."),
        Fever=entry("ml", "15", "15 mg/kg over 15 minutes, every 6 hours, at most 60 mg/kg a day"),
        Bolus_in_mg=entry("mg", "150", "the mg unit gives no volume line"))),
    ("Dopamine 200 mg/5 ml", "Dopamine", 40, "yes", record(
        info("Give through a central line when possible.", "Phaeochromocytoma."),
        Inotrope=entry("ml/hr", "0.3-1.2", "5 to 20 mcg/kg/min (0.3 to 1.2 mg/kg an hour), titrate to response"))),
    ("Midazolam 15 mg/3 ml", "Midazolam", 5, "yes", record(
        info("Respiratory depression: monitor.", "Severe respiratory insufficiency."),
        Sedation=entry("ml/hr", "0.06-0.24", "1 to 4 mcg/kg/min (0.06 to 0.24 mg/kg an hour), continuous infusion"))),
]


def write(name, doc):
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    categories = ["antibiotics", "anti_viral", "antifungal", "anti_inflammatory", "Anthelmintic", "git",
                  "resp", "cold_allergy", "cortico", "vitamins", "cns", "urine_inc"]
    syrup_names, all_calc = [], {}
    per_cat = {c: ([], {}) for c in categories}
    for cat, products, active, rec in SYRUPS:
        all_calc[active] = rec
        per_cat[cat][1][active] = CATEGORY_RECORDS.get(active, rec)
        for trade, conc in products:
            r = {"Trade_Name": trade, "Active_Name": active}
            if conc is not None:
                r["conc"] = conc
            syrup_names.append(r)
            per_cat[cat][0].append(r)
    vit_names, vit_calc = [], {}
    for trade, active, conc, rec in VITAMINS:
        vit_calc[trade] = rec
        vit_names.append({"Trade_Name": trade, "Active_Name": active, "conc": conc})
    per_cat["vitamins"] = (vit_names, vit_calc)
    for cat in categories:
        names, calc = per_cat[cat]
        write(cat + ".json", names)
        write(cat + "_calc.json", calc)
    write("all syrup names without vitamins.json", syrup_names)
    write("all syrup names.json", syrup_names + [dict(v, vit="yes") for v in vit_names])
    write("all_syrup_calc.json", all_calc)

    def plain(list_name, calc_name, rows, conc_index=None, vial_index=None):
        names, calc = [], {}
        for row in rows:
            trade, active, rec = row[0], row[1], dict(row[-1])
            r = {"Trade_Name": trade, "Active_Name": active}
            if conc_index is not None:
                r["conc"] = row[conc_index]
            if vial_index is not None and row[vial_index] is not None:
                rec["is_vial"] = row[vial_index]
            names.append(r)
            calc[active] = rec
        write(list_name, names)
        write(calc_name, calc)

    plain("oraldrops.json", "calc_oraldrops.json", DROPS)
    plain("sachets.json", "calc_sachets.json", SACHETS, conc_index=2)
    plain("supp.json", "calc_supp.json", SUPPS)
    plain("inhalers.json", "calc_inhalations.json", INHALERS)
    plain("allvials.json", "calc_inj.json", VIALS, conc_index=2, vial_index=3)
    plain("all infusions.json", "calc_all infusions.json", INFUSIONS, conc_index=2, vial_index=3)


if __name__ == "__main__":
    main()
