#!/usr/bin/env python3
"""Writes the clinical guides' sample assets: assets/conditions.json, assets/categories.json,
assets/lab.json and the ten lab reports under assets/lab/.

Samples for development, not clinical reference: common adult conditions with usual first-line
options written as a general practitioner's notes, and typical adult reference values. The build
enciphers conditions.json, lab.json and the reports; categories.json stays readable.
Run from the repository root: python3 tools/sample-data/make_guides.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")

# Category -> conditions. Each condition: a list of steps; a step is "#Heading", "Drug=direction" (a
# prescribed item, written "R / Drug" with its direction on the next line) or "-advice" (a plain line).
C = {}


def cond(category, name, *steps):
    C.setdefault(category, []).append((name, steps))


def T(text):
    return [s.strip() for s in text.split(";") if s.strip()]


RESP = "Respiratory"
for n, s in [
    ("Common cold", "#Symptomatic;Paracetamol 500 mg tab=1-2 tabs every 6 hours when needed (max 8 daily);"
     "Xylometazoline 0.1% nasal drops=2 drops in each nostril 3 times daily, not more than 5 days;-Warm fluids and rest"),
    ("Acute sinusitis", "#Antibiotic (if symptoms beyond 10 days or severe);Amoxicillin 500 mg cap=1 cap every 8 hours for 7 days;"
     "#Decongestant;Oxymetazoline 0.05% nasal spray=1 puff in each nostril twice daily for 3 days;#Analgesic;Ibuprofen 400 mg tab=1 tab every 8 hours after meals;-Steam inhalation and saline nasal wash"),
    ("Chronic sinusitis", "#Local steroid;Mometasone 50 mcg nasal spray=2 puffs in each nostril once daily;#Saline;Sodium chloride 0.9% nasal wash=twice daily;-Refer to ENT if no improvement after 3 months"),
    ("Allergic rhinitis", "#Antihistamine;Cetirizine 10 mg tab=1 tab once daily at night;#Local steroid;Fluticasone 50 mcg nasal spray=2 puffs in each nostril once daily;-Avoid known allergens"),
    ("Acute pharyngitis", "#Analgesic;Paracetamol 500 mg tab=1-2 tabs every 6 hours when needed;#Local;Benzydamine mouth wash=gargle 3 times daily;-Most cases are viral: no antibiotic unless bacterial signs"),
    ("Acute tonsillitis", "#Antibiotic;Amoxicillin-clavulanate 1 g tab=1 tab every 12 hours for 10 days;#Or, if allergic to penicillin;Azithromycin 500 mg tab=1 tab once daily for 3 days;#Analgesic;Ibuprofen 400 mg tab=1 tab every 8 hours after meals"),
    ("Acute laryngitis", "#Symptomatic;Paracetamol 500 mg tab=1-2 tabs every 6 hours when needed;-Voice rest, steam inhalation, stop smoking"),
    ("Acute bronchitis", "#Symptomatic;Paracetamol 500 mg tab=1-2 tabs every 6 hours when needed;Guaifenesin 100 mg/5 ml syrup=10 ml every 6 hours;-Antibiotics are not needed in most cases"),
    ("Community acquired pneumonia", "#Antibiotic (outpatient, no comorbidity);Amoxicillin 1 g cap=1 cap every 8 hours for 5 days;#Or;Doxycycline 100 mg cap=2 caps on day 1, then 1 cap daily for 4 days;#Antipyretic;Paracetamol 500 mg tab=1-2 tabs every 6 hours when needed;-Assess severity (CURB-65) and refer if score 2 or more"),
    ("Pneumonia", "#Antibiotic;Amoxicillin-clavulanate 1 g tab=1 tab every 12 hours for 7 days;Azithromycin 500 mg tab=1 tab once daily for 3 days;-Chest X-ray and review after 48 hours"),
    ("Bronchial asthma", "#Reliever;Salbutamol 100 mcg inhaler=2 puffs when needed (with spacer);#Controller;Budesonide-formoterol 160/4.5 mcg inhaler=1-2 puffs twice daily;-Check inhaler technique at each visit"),
    ("Acute asthma attack", "#Bronchodilator;Salbutamol 5 mg nebuliser solution=nebulise every 20 minutes for 1 hour;#Steroid;Prednisolone 5 mg tab=8 tabs once daily for 5 days;-Refer urgently if unable to complete sentences or SpO2 below 92%"),
    ("COPD", "#Bronchodilator;Tiotropium 18 mcg inhalation caps=1 cap inhaled once daily;Salbutamol 100 mcg inhaler=2 puffs when needed;-Stop smoking; influenza and pneumococcal vaccination"),
    ("Acute exacerbation of COPD", "#Bronchodilator;Salbutamol 100 mcg inhaler=4 puffs every 4 hours;#Steroid;Prednisolone 5 mg tab=8 tabs once daily for 5 days;#Antibiotic (purulent sputum);Amoxicillin-clavulanate 1 g tab=1 tab every 12 hours for 5 days"),
    ("Whooping cough", "#Antibiotic;Azithromycin 500 mg tab=1 tab on day 1, then 250 mg daily for 4 days;-Notify public health; treat close contacts"),
    ("Influenza", "#Antiviral (high risk, within 48 hours);Oseltamivir 75 mg cap=1 cap twice daily for 5 days;#Symptomatic;Paracetamol 500 mg tab=1-2 tabs every 6 hours when needed"),
    ("COVID-19 (mild)", "#Symptomatic;Paracetamol 500 mg tab=1-2 tabs every 6 hours when needed;-Isolation, fluids, pulse oximetry; seek care if breathless"),
    ("Pulmonary tuberculosis", "#Intensive phase (2 months);Isoniazid + Rifampicin + Pyrazinamide + Ethambutol fixed-dose tab=dose by weight once daily before breakfast;#Continuation phase (4 months);Isoniazid + Rifampicin fixed-dose tab=dose by weight once daily;-Refer to the chest programme; directly observed therapy"),
    ("Chronic cough", "#Treat the cause;-Review for post-nasal drip, asthma, reflux and ACE inhibitors;Omeprazole 20 mg cap=1 cap before breakfast for 8 weeks (if reflux suspected)"),
    ("Epistaxis", "#First aid;-Pinch the soft part of the nose for 10-15 minutes, lean forward;#Local;Oxymetazoline 0.05% nasal spray=1-2 puffs in the bleeding nostril;-Refer if bleeding continues beyond 20 minutes"),
]:
    cond(RESP, n, *T(s))

ENT = "Ear, Nose & Throat"
for n, s in [
    ("Acute otitis media", "#Antibiotic;Amoxicillin 500 mg cap=1 cap every 8 hours for 5 days;#Analgesic;Ibuprofen 400 mg tab=1 tab every 8 hours after meals"),
    ("Otitis externa", "#Local;Ciprofloxacin + Dexamethasone ear drops=4 drops in the affected ear twice daily for 7 days;-Keep the ear dry"),
    ("Ear wax impaction", "#Softener;Sodium bicarbonate 5% ear drops=3 drops twice daily for 5 days;-Then ear irrigation if needed"),
    ("Vertigo (BPPV)", "#Manoeuvre;-Epley manoeuvre;#Symptomatic (short course);Betahistine 16 mg tab=1 tab 3 times daily"),
    ("Meniere's disease", "#Acute attack;Prochlorperazine 5 mg tab=1 tab 3 times daily;#Prevention;Betahistine 16 mg tab=1 tab 3 times daily;-Low salt diet"),
    ("Aphthous ulcers", "#Local;Triamcinolone 0.1% oral paste=apply 3 times daily after meals;Chlorhexidine 0.2% mouth wash=rinse twice daily"),
    ("Oral thrush", "#Antifungal;Miconazole oral gel=apply 4 times daily for 7 days;#Or;Nystatin 100,000 units/ml suspension=1 ml 4 times daily"),
    ("Dental abscess", "#Antibiotic;Amoxicillin 500 mg cap=1 cap every 8 hours for 5 days;Metronidazole 500 mg tab=1 tab every 8 hours for 5 days;#Analgesic;Ibuprofen 400 mg tab=1 tab every 8 hours after meals;-Refer to the dentist for drainage"),
    ("Hand, foot & mouth disease", "#Symptomatic;Paracetamol 500 mg tab=1-2 tabs every 6 hours when needed;Benzydamine mouth wash=rinse 3 times daily;-Fluids; usually resolves in 7-10 days"),
    ("Tinnitus", "#Evaluation;-Exclude wax, drugs and hearing loss; refer for audiometry"),
]:
    cond(ENT, n, *T(s))

GIT = "Gastrointestinal"
for n, s in [
    ("Acute gastroenteritis", "#Rehydration;Oral rehydration salts sachet=1 sachet in 200 ml water after each loose stool;#Antiemetic;Domperidone 10 mg tab=1 tab 3 times daily before meals for 2 days;#Probiotic;Saccharomyces boulardii 250 mg cap=1 cap twice daily"),
    ("Gastroesophageal reflux disease", "#Proton pump inhibitor;Omeprazole 20 mg cap=1 cap before breakfast for 4-8 weeks;#Antacid;Aluminium + Magnesium hydroxide suspension=10 ml after meals and at bedtime;-Raise the head of the bed, avoid late meals"),
    ("Dyspepsia", "#Proton pump inhibitor;Esomeprazole 20 mg tab=1 tab before breakfast for 4 weeks;-Test and treat for H. pylori if symptoms persist"),
    ("Peptic ulcer", "#Proton pump inhibitor;Omeprazole 40 mg cap=1 cap before breakfast for 8 weeks;-Stop NSAIDs; test for H. pylori"),
    ("H. pylori infection", "#Triple therapy (14 days);Omeprazole 20 mg cap=1 cap twice daily before meals;Amoxicillin 1 g cap=1 cap twice daily;Clarithromycin 500 mg tab=1 tab twice daily;-Confirm eradication with a stool antigen test 4 weeks after"),
    ("Irritable bowel syndrome", "#Antispasmodic;Mebeverine 135 mg tab=1 tab 3 times daily 20 minutes before meals;#Fibre;Ispaghula husk sachet=1 sachet twice daily in water;-Low FODMAP diet trial"),
    ("Constipation", "#Laxative;Lactulose 3.3 g/5 ml syrup=15 ml twice daily;#Or;Bisacodyl 5 mg tab=1-2 tabs at bedtime;-More fibre and fluids"),
    ("Haemorrhoids", "#Local;Hydrocortisone + Lidocaine rectal ointment=apply twice daily and after each stool;#Stool softener;Lactulose 3.3 g/5 ml syrup=15 ml twice daily;-Sitz baths"),
    ("Anal fissure", "#Local;Glyceryl trinitrate 0.4% rectal ointment=apply twice daily for 6-8 weeks;Lactulose 3.3 g/5 ml syrup=15 ml twice daily;-High fibre diet"),
    ("Nausea & vomiting", "#Antiemetic;Ondansetron 4 mg tab=1 tab every 8 hours when needed;#Or;Metoclopramide 10 mg tab=1 tab 3 times daily for up to 5 days"),
    ("Travellers' diarrhoea", "#Rehydration;Oral rehydration salts sachet=after each loose stool;#Antibiotic (severe);Azithromycin 500 mg tab=1 tab once daily for 3 days"),
    ("Amoebic dysentery", "#Amoebicide;Metronidazole 500 mg tab=1 tab every 8 hours for 7 days;#Luminal agent;Diloxanide furoate 500 mg tab=1 tab every 8 hours for 10 days"),
    ("Giardiasis", "#Antiprotozoal;Metronidazole 500 mg tab=1 tab every 8 hours for 5 days;#Or;Tinidazole 500 mg tab=4 tabs once"),
    ("Intestinal worms", "#Anthelmintic;Mebendazole 100 mg tab=1 tab twice daily for 3 days;#Or;Albendazole 400 mg tab=1 tab once, repeat after 2 weeks"),
    ("Biliary colic", "#Analgesic;Diclofenac 75 mg ampoule=1 ampoule deep IM;#Antispasmodic;Hyoscine butylbromide 10 mg tab=1-2 tabs 3 times daily;-Ultrasound; refer for surgery if recurrent"),
    ("Acute cholecystitis", "#Refer;-Admit for IV antibiotics and surgical review"),
    ("Fatty liver", "#Lifestyle;-Weight loss of 7-10%, exercise, avoid alcohol;-Treat diabetes and dyslipidaemia"),
    ("Chronic hepatitis C", "#Antiviral (specialist);Sofosbuvir 400 mg + Daclatasvir 60 mg tab=1 tab each once daily for 12 weeks;-Follow the national programme"),
    ("Acute hepatitis A", "#Supportive;-Rest, fluids, avoid alcohol and paracetamol in high doses;-Vaccinate household contacts"),
    ("Ulcerative colitis (mild)", "#Aminosalicylate;Mesalazine 800 mg tab=2 tabs 3 times daily;-Refer to gastroenterology"),
    ("Flatulence & bloating", "#Antiflatulent;Simethicone 40 mg tab=1-2 tabs after meals;-Avoid carbonated drinks"),
    ("Infantile colic", "#Reassurance;Simethicone 40 mg/ml drops=0.5 ml before feeds;-Usually settles by 3-4 months"),
]:
    cond(GIT, n, *T(s))

CVS = "Cardiovascular"
for n, s in [
    ("Hypertension", "#First line;Amlodipine 5 mg tab=1 tab once daily;#Or;Perindopril 5 mg tab=1 tab once daily;-Low salt diet, exercise; review in 4 weeks"),
    ("Hypertensive urgency", "#Oral;Captopril 25 mg tab=1 tab, repeat after 1 hour if needed;-Lower blood pressure over 24-48 hours; refer if organ damage"),
    ("Stable angina", "#Relief;Glyceryl trinitrate 0.5 mg sublingual tab=1 tab under the tongue, repeat after 5 minutes;#Prevention;Bisoprolol 5 mg tab=1 tab once daily;Aspirin 75 mg tab=1 tab daily after lunch;Atorvastatin 40 mg tab=1 tab at night"),
    ("Acute coronary syndrome", "#Emergency;Aspirin 300 mg tab=chew 1 tab at once;Glyceryl trinitrate 0.5 mg sublingual tab=1 tab if no hypotension;-Call the ambulance; ECG"),
    ("Heart failure", "#Diuretic;Furosemide 40 mg tab=1 tab in the morning;#Prognostic;Bisoprolol 2.5 mg tab=1 tab once daily;Ramipril 2.5 mg cap=1 cap once daily;Spironolactone 25 mg tab=1 tab once daily;-Daily weight; fluid restriction"),
    ("Congestive heart failure", "#Diuretic;Furosemide 40 mg tab=1 tab in the morning;#ACE inhibitor;Enalapril 5 mg tab=1 tab twice daily;-Monitor potassium and creatinine"),
    ("Atrial fibrillation", "#Rate control;Bisoprolol 5 mg tab=1 tab once daily;#Anticoagulation (CHA2DS2-VASc 2 or more);Apixaban 5 mg tab=1 tab twice daily;-ECG and echocardiography"),
    ("Palpitations", "#Evaluation;-ECG, thyroid function, blood count;Propranolol 10 mg tab=1 tab 3 times daily when needed (anxiety related)"),
    ("Varicose veins", "#Conservative;-Compression stockings, leg elevation;Diosmin + Hesperidin 500 mg tab=1 tab twice daily"),
    ("Deep vein thrombosis", "#Anticoagulation;Rivaroxaban 15 mg tab=1 tab twice daily for 21 days, then 20 mg once daily;-Confirm with Doppler ultrasound"),
    ("Hypotension (postural)", "#Measures;-Rise slowly, more fluids and salt; review drugs"),
    ("Dyslipidaemia", "#Statin;Atorvastatin 20 mg tab=1 tab at night;-Diet, exercise; lipid profile after 3 months"),
    ("Raynaud's phenomenon", "#Vasodilator;Nifedipine 10 mg cap=1 cap 3 times daily;-Keep hands warm, stop smoking"),
]:
    cond(CVS, n, *T(s))

END = "Endocrine & Metabolic"
for n, s in [
    ("Type 2 diabetes mellitus", "#First line;Metformin 500 mg tab=1 tab twice daily after meals, increase gradually;#Add-on;Gliclazide 60 mg MR tab=1 tab with breakfast;-HbA1c every 3 months; foot and eye checks"),
    ("Type 1 diabetes mellitus", "#Basal-bolus insulin;Insulin glargine 100 units/ml pen=once daily at the same time, dose by glucose;Insulin aspart 100 units/ml pen=before meals, dose by carbohydrate;-Refer to the diabetes team"),
    ("Hypoglycaemia", "#Conscious;Glucose 40% gel=15-20 g by mouth, recheck after 15 minutes;#Unconscious;Glucagon 1 mg injection=1 mg IM;-Then a starchy snack"),
    ("Hypothyroidism", "#Replacement;Levothyroxine 50 mcg tab=1 tab before breakfast on an empty stomach;-TSH after 6 weeks and adjust"),
    ("Hyperthyroidism", "#Antithyroid;Carbimazole 5 mg tab=4 tabs once daily;#Symptomatic;Propranolol 40 mg tab=1 tab 3 times daily;-Refer to endocrinology"),
    ("Gout", "#Acute attack;Colchicine 0.5 mg tab=1 tab 2-3 times daily;#Or;Naproxen 500 mg tab=1 tab twice daily after meals;-Start allopurinol 2 weeks after the attack if recurrent"),
    ("Acute gout", "#Anti-inflammatory;Colchicine 0.5 mg tab=1 tab 2-3 times daily for 3 days;Naproxen 500 mg tab=1 tab twice daily after meals"),
    ("Obesity", "#Lifestyle;-Calorie deficit of 600 kcal a day, 150 minutes of activity a week;Orlistat 120 mg cap=1 cap with each main meal (BMI 30 or more)"),
    ("Vitamin D deficiency", "#Replacement;Cholecalciferol 50,000 IU cap=1 cap weekly for 8 weeks;-Then maintenance 1,000-2,000 IU daily"),
    ("Vitamin B12 deficiency", "#Replacement;Hydroxocobalamin 1 mg ampoule=1 ampoule IM 3 times weekly for 2 weeks;-Then every 3 months"),
    ("Osteoporosis", "#Bisphosphonate;Alendronate 70 mg tab=1 tab weekly, upright, with water, 30 minutes before breakfast;Calcium + Vitamin D3 tab=1 tab twice daily"),
    ("Hyperuricaemia", "#Urate lowering (recurrent gout);Allopurinol 100 mg tab=1 tab daily, increase to target urate"),
    ("Polycystic ovary syndrome", "#Cycle control;Ethinylestradiol + Cyproterone tab=1 tab daily for 21 days;#Insulin resistance;Metformin 500 mg tab=1 tab twice daily"),
]:
    cond(END, n, *T(s))

URO = "Renal & Urinary"
for n, s in [
    ("Urinary tract infection", "#Antibiotic;Nitrofurantoin 100 mg cap=1 cap twice daily for 5 days;#Or;Fosfomycin 3 g sachet=1 sachet once at bedtime;#Alkaliniser;Potassium citrate sachet=1 sachet 3 times daily;-Plenty of fluids"),
    ("Acute cystitis", "#Antibiotic;Fosfomycin 3 g sachet=1 sachet once at bedtime;#Analgesic;Phenazopyridine 100 mg tab=1 tab 3 times daily for 2 days"),
    ("Acute pyelonephritis", "#Antibiotic;Ciprofloxacin 500 mg tab=1 tab twice daily for 7 days;#Antipyretic;Paracetamol 500 mg tab=2 tabs every 6 hours when needed;-Urine culture before treatment; refer if vomiting"),
    ("Renal colic", "#Analgesic;Diclofenac 75 mg ampoule=1 ampoule deep IM;#Antispasmodic;Hyoscine butylbromide 20 mg ampoule=1 ampoule IM;#Expulsive therapy;Tamsulosin 0.4 mg cap=1 cap daily for up to 4 weeks"),
    ("Kidney stones", "#Expulsive therapy;Tamsulosin 0.4 mg cap=1 cap daily;Potassium citrate sachet=1 sachet 3 times daily;-Drink 2.5-3 litres a day"),
    ("Benign prostatic hyperplasia", "#Alpha blocker;Tamsulosin 0.4 mg cap=1 cap after dinner;#5-alpha reductase inhibitor;Finasteride 5 mg tab=1 tab daily"),
    ("Acute prostatitis", "#Antibiotic;Ciprofloxacin 500 mg tab=1 tab twice daily for 14 days;-Refer if urinary retention"),
    ("Overactive bladder", "#Antimuscarinic;Solifenacin 5 mg tab=1 tab once daily;-Bladder training"),
    ("Nocturnal enuresis", "#Measures;-Alarm, fluids earlier in the day;Desmopressin 0.2 mg tab=1 tab at bedtime"),
    ("Erectile dysfunction", "#PDE5 inhibitor;Sildenafil 50 mg tab=1 tab 1 hour before activity (max once daily);-Not with nitrates"),
    ("Epididymo-orchitis", "#Antibiotic;Ceftriaxone 500 mg vial=500 mg IM once;Doxycycline 100 mg cap=1 cap twice daily for 10 days"),
]:
    cond(URO, n, *T(s))

SKIN = "Dermatology"
for n, s in [
    ("Acne vulgaris", "#Topical;Adapalene 0.1% gel=apply at night;Benzoyl peroxide 5% gel=apply in the morning;#Moderate;Doxycycline 100 mg cap=1 cap daily for 3 months"),
    ("Atopic dermatitis", "#Emollient;Emollient cream=apply liberally twice daily;#Flare;Hydrocortisone 1% cream=apply twice daily for 7 days"),
    ("Contact dermatitis", "#Topical steroid;Betamethasone valerate 0.1% cream=apply twice daily for 7 days;#Antihistamine;Cetirizine 10 mg tab=1 tab at night;-Avoid the trigger"),
    ("Urticaria", "#Antihistamine;Fexofenadine 180 mg tab=1 tab once daily;-Avoid triggers; refer if angioedema"),
    ("Scabies", "#Scabicide;Permethrin 5% cream=apply from neck down, wash after 8-12 hours, repeat after 1 week;#Itching;Chlorphenamine 4 mg tab=1 tab at night;-Treat all household contacts"),
    ("Head lice", "#Pediculicide;Permethrin 1% lotion=apply to hair for 10 minutes, rinse, repeat after 7 days;-Wet combing"),
    ("Tinea corporis", "#Antifungal;Terbinafine 1% cream=apply once daily for 2 weeks"),
    ("Tinea pedis", "#Antifungal;Clotrimazole 1% cream=apply twice daily for 4 weeks;-Keep feet dry"),
    ("Tinea capitis", "#Oral antifungal;Griseofulvin 500 mg tab=1 tab daily after a fatty meal for 8 weeks"),
    ("Pityriasis versicolor", "#Antifungal;Ketoconazole 2% shampoo=apply to skin for 5 minutes daily for 5 days"),
    ("Seborrhoeic dermatitis", "#Antifungal;Ketoconazole 2% shampoo=twice weekly;#Face;Hydrocortisone 1% cream=apply twice daily for 1 week"),
    ("Psoriasis", "#Topical;Calcipotriol + Betamethasone ointment=apply once daily for 4 weeks;-Emollients; refer if extensive"),
    ("Impetigo", "#Topical;Fusidic acid 2% cream=apply 3 times daily for 7 days;#Extensive;Flucloxacillin 500 mg cap=1 cap every 6 hours for 7 days"),
    ("Cellulitis", "#Antibiotic;Flucloxacillin 500 mg cap=1 cap every 6 hours for 7 days;#Or, if allergic to penicillin;Clarithromycin 500 mg tab=1 tab twice daily;-Mark the edge; refer if spreading or systemic"),
    ("Boils", "#Local;-Warm compresses; incision if fluctuant;#Antibiotic (if cellulitis);Flucloxacillin 500 mg cap=1 cap every 6 hours for 7 days"),
    ("Herpes zoster", "#Antiviral (within 72 hours);Valaciclovir 1 g tab=1 tab 3 times daily for 7 days;#Analgesic;Paracetamol 500 mg tab=2 tabs every 6 hours"),
    ("Herpes labialis", "#Antiviral;Aciclovir 5% cream=apply 5 times daily for 5 days"),
    ("Chickenpox", "#Symptomatic;Calamine lotion=apply to the spots;Chlorphenamine 4 mg tab=1 tab at night;-Paracetamol for fever; no aspirin or ibuprofen"),
    ("Warts", "#Keratolytic;Salicylic acid 17% paint=apply daily after soaking;-Cryotherapy if persistent"),
    ("Melasma", "#Topical;Hydroquinone 4% cream=apply at night for 8 weeks;-Sunscreen SPF 50 every morning"),
    ("Alopecia areata", "#Topical steroid;Clobetasol 0.05% scalp solution=apply once daily;-Refer if extensive"),
    ("Androgenetic alopecia", "#Topical;Minoxidil 5% solution=1 ml to the scalp twice daily"),
    ("Rosacea", "#Topical;Metronidazole 0.75% gel=apply twice daily;-Avoid triggers: heat, spicy food, alcohol"),
    ("Nappy rash", "#Barrier;Zinc oxide cream=apply at each change;#If candida;Clotrimazole 1% cream=apply twice daily"),
    ("Sunburn", "#Symptomatic;Calamine lotion=apply 3 times daily;Ibuprofen 400 mg tab=1 tab every 8 hours after meals"),
    ("Insect bites", "#Local;Hydrocortisone 1% cream=apply twice daily;Cetirizine 10 mg tab=1 tab at night"),
    ("Paronychia", "#Acute;-Warm soaks 3-4 times daily;Fusidic acid 2% cream=apply 3 times daily"),
    ("Ingrown toenail", "#Conservative;-Warm soaks, cotton wisp under the nail edge;-Refer for partial nail avulsion if recurrent"),
    ("Vitiligo", "#Topical;Tacrolimus 0.1% ointment=apply twice daily;-Sun protection; refer for phototherapy"),
]:
    cond(SKIN, n, *T(s))

NEURO = "Neurology & Pain"
for n, s in [
    ("Tension headache", "#Analgesic;Ibuprofen 400 mg tab=1 tab every 8 hours after meals when needed;-Limit analgesics to under 10 days a month"),
    ("Migraine", "#Acute;Sumatriptan 50 mg tab=1 tab at onset, may repeat after 2 hours;Naproxen 500 mg tab=1 tab with food;#Prevention (frequent attacks);Propranolol 40 mg tab=1 tab twice daily"),
    ("Cluster headache", "#Acute;Sumatriptan 6 mg injection=6 mg SC at onset;-High flow oxygen; refer to neurology"),
    ("Trigeminal neuralgia", "#Anticonvulsant;Carbamazepine 200 mg tab=half tab twice daily, increase slowly"),
    ("Bell's palsy", "#Steroid (within 72 hours);Prednisolone 5 mg tab=10 tabs once daily for 10 days;#Eye care;Artificial tears=1 drop every 2 hours;-Tape the eye closed at night"),
    ("Epilepsy", "#Maintenance (specialist);Levetiracetam 500 mg tab=1 tab twice daily;-Seizure diary; driving advice"),
    ("Peripheral neuropathy", "#Neuropathic pain;Pregabalin 75 mg cap=1 cap twice daily;#Vitamin;Vitamin B1 + B6 + B12 tab=1 tab daily"),
    ("Sciatica", "#Analgesic;Naproxen 500 mg tab=1 tab twice daily after meals;#Muscle relaxant;Orphenadrine + Paracetamol tab=1 tab 3 times daily;-Keep active; refer if red flags"),
    ("Low back pain", "#Analgesic;Ibuprofen 400 mg tab=1 tab every 8 hours after meals for 5 days;Diclofenac 1% gel=apply 3 times daily;-Stay active; heat"),
    ("Neck pain", "#Analgesic;Ibuprofen 400 mg tab=1 tab every 8 hours after meals;Thiocolchicoside 4 mg cap=1 cap twice daily for 5 days"),
    ("Carpal tunnel syndrome", "#Conservative;-Wrist splint at night;Ibuprofen 400 mg tab=1 tab every 8 hours after meals"),
    ("Insomnia", "#Sleep hygiene;-Fixed wake time, no screens at night, no caffeine after noon;Melatonin 3 mg tab=1 tab 1 hour before bed"),
    ("Restless legs syndrome", "#Check iron;-Ferritin; treat if below 75;Pramipexole 0.088 mg tab=1 tab 2-3 hours before bed"),
    ("Parkinson's disease", "#Specialist;Levodopa + Carbidopa 100/25 mg tab=half tab 3 times daily, increase slowly"),
    ("Dementia", "#Cholinesterase inhibitor (specialist);Donepezil 5 mg tab=1 tab at night"),
    ("Transient ischaemic attack", "#Antiplatelet;Aspirin 300 mg tab=1 tab daily for 2 weeks;Atorvastatin 80 mg tab=1 tab at night;-Refer to the TIA clinic within 24 hours"),
    ("Fever", "#Antipyretic;Paracetamol 500 mg tab=1-2 tabs every 6 hours when needed;-Look for the source"),
]:
    cond(NEURO, n, *T(s))

PSY = "Mental Health"
for n, s in [
    ("Depression", "#Antidepressant;Sertraline 50 mg tab=1 tab once daily in the morning;-Review after 2-4 weeks; ask about suicidal thoughts"),
    ("Generalised anxiety disorder", "#SSRI;Escitalopram 10 mg tab=1 tab once daily;-Cognitive behavioural therapy"),
    ("Panic disorder", "#SSRI;Sertraline 50 mg tab=half tab daily for 1 week, then 1 tab;-Breathing exercises"),
    ("Smoking cessation", "#Nicotine replacement;Nicotine 21 mg/24 h patch=1 patch daily for 6 weeks, then step down;-Set a quit date"),
    ("Alcohol withdrawal", "#Refer;-Admit if history of seizures or delirium tremens;Thiamine 100 mg tab=1 tab 3 times daily"),
    ("Attention deficit hyperactivity disorder", "#Specialist;-Diagnosis and treatment by a psychiatrist"),
]:
    cond(PSY, n, *T(s))

MSK = "Musculoskeletal"
for n, s in [
    ("Osteoarthritis", "#Analgesic;Paracetamol 500 mg tab=2 tabs every 8 hours;Diclofenac 1% gel=apply 3 times daily;-Weight loss and quadriceps exercises"),
    ("Knee osteoarthritis", "#Analgesic;Paracetamol 500 mg tab=2 tabs every 8 hours;Diclofenac 1% gel=apply to the knee 3 times daily;-Exercise and weight loss"),
    ("Rheumatoid arthritis", "#Refer to rheumatology;Methotrexate 2.5 mg tab=dose as prescribed once weekly;Folic acid 5 mg tab=1 tab weekly, not on the methotrexate day"),
    ("Ankle sprain", "#RICE;-Rest, ice, compression, elevation;Ibuprofen 400 mg tab=1 tab every 8 hours after meals for 5 days"),
    ("Tennis elbow", "#Analgesic;Diclofenac 1% gel=apply 3 times daily;-Rest, brace, physiotherapy"),
    ("Plantar fasciitis", "#Conservative;-Stretching, heel pads;Ibuprofen 400 mg tab=1 tab every 8 hours after meals for 7 days"),
    ("Frozen shoulder", "#Analgesic;Naproxen 500 mg tab=1 tab twice daily after meals;-Physiotherapy"),
    ("Muscle cramps", "#Measures;-Stretching, fluids; check electrolytes"),
    ("Fibromyalgia", "#Treatment;Amitriptyline 10 mg tab=1 tab at night;-Graded exercise"),
    ("Costochondritis", "#Analgesic;Ibuprofen 400 mg tab=1 tab every 8 hours after meals for 7 days"),
]:
    cond(MSK, n, *T(s))

EYE = "Ophthalmology"
for n, s in [
    ("Bacterial conjunctivitis", "#Antibiotic drops;Chloramphenicol 0.5% eye drops=1 drop every 2 hours for 2 days, then 4 times daily for 5 days"),
    ("Allergic conjunctivitis", "#Antiallergic;Olopatadine 0.1% eye drops=1 drop twice daily;-Cold compresses"),
    ("Viral conjunctivitis", "#Symptomatic;Artificial tears=1 drop 4 times daily;-Hygiene; highly contagious"),
    ("Stye", "#Local;-Warm compresses 4 times daily;Chloramphenicol 1% eye ointment=apply twice daily"),
    ("Blepharitis", "#Lid hygiene;-Warm compresses and lid scrubs twice daily;Fusidic acid 1% eye drops=1 drop twice daily"),
    ("Dry eye", "#Lubricant;Carboxymethylcellulose 0.5% eye drops=1 drop 4 times daily"),
    ("Corneal abrasion", "#Antibiotic;Chloramphenicol 1% eye ointment=apply 4 times daily for 5 days;-Refer if vision is reduced"),
]:
    cond(EYE, n, *T(s))

WOM = "Women's Health"
for n, s in [
    ("Vaginal candidiasis", "#Antifungal;Clotrimazole 500 mg vaginal tab=1 tab at night once;#Or;Fluconazole 150 mg cap=1 cap once"),
    ("Bacterial vaginosis", "#Antibiotic;Metronidazole 500 mg tab=1 tab twice daily for 7 days;-No alcohol during treatment"),
    ("Trichomoniasis", "#Antibiotic;Metronidazole 500 mg tab=1 tab twice daily for 7 days;-Treat the partner"),
    ("Dysmenorrhoea", "#NSAID;Mefenamic acid 500 mg tab=1 tab 3 times daily from the start of the period for 3 days"),
    ("Premenstrual syndrome", "#Lifestyle;-Exercise, less caffeine and salt;Vitamin B6 50 mg tab=1 tab daily"),
    ("Menorrhagia", "#Antifibrinolytic;Tranexamic acid 500 mg tab=2 tabs 3 times daily during heavy days;-Check blood count"),
    ("Morning sickness", "#Antiemetic;Doxylamine + Pyridoxine tab=2 tabs at bedtime;-Small frequent meals"),
    ("Iron deficiency anaemia in pregnancy", "#Iron;Ferrous sulphate 200 mg tab=1 tab twice daily;Folic acid 5 mg tab=1 tab daily"),
    ("Menopausal symptoms", "#Discuss HRT;-Review risks and benefits;-Lifestyle: layered clothing, avoid triggers"),
    ("Mastitis", "#Antibiotic;Flucloxacillin 500 mg cap=1 cap every 6 hours for 10 days;-Continue breastfeeding"),
    ("Emergency contraception", "#Hormonal;Levonorgestrel 1.5 mg tab=1 tab as soon as possible, within 72 hours"),
]:
    cond(WOM, n, *T(s))

INF = "Infections"
for n, s in [
    ("Typhoid fever", "#Antibiotic;Azithromycin 500 mg tab=2 tabs on day 1, then 1 tab daily for 6 days;-Blood culture; notify"),
    ("Brucellosis", "#Antibiotic;Doxycycline 100 mg cap=1 cap twice daily for 6 weeks;Rifampicin 300 mg cap=2 caps once daily for 6 weeks"),
    ("Malaria (uncomplicated falciparum)", "#ACT;Artemether + Lumefantrine 20/120 mg tab=4 tabs at 0, 8, 24, 36, 48 and 60 hours;-Take with fatty food"),
    ("Infectious mononucleosis", "#Supportive;Paracetamol 500 mg tab=1-2 tabs every 6 hours;-Avoid contact sports for 4 weeks"),
    ("Mumps", "#Supportive;Paracetamol 500 mg tab=1-2 tabs every 6 hours;-Isolation for 5 days after swelling"),
    ("Measles", "#Supportive;Vitamin A 200,000 IU cap=1 cap daily for 2 days;Paracetamol 500 mg tab=1-2 tabs every 6 hours;-Notify"),
    ("Gonorrhoea", "#Antibiotic;Ceftriaxone 1 g vial=1 g IM once;-Test for other infections; treat partners"),
    ("Chlamydia", "#Antibiotic;Doxycycline 100 mg cap=1 cap twice daily for 7 days"),
    ("Syphilis", "#Antibiotic;Benzathine penicillin 2.4 MU vial=2.4 MU IM once;-Refer to the STI clinic"),
    ("Lyme disease", "#Antibiotic;Doxycycline 100 mg cap=1 cap twice daily for 21 days"),
    ("Animal bite", "#Wound;-Wash for 15 minutes with soap and water;Amoxicillin-clavulanate 625 mg tab=1 tab every 8 hours for 5 days;-Tetanus and rabies assessment"),
    ("Tetanus prophylaxis", "#Vaccine;Tetanus toxoid 0.5 ml ampoule=0.5 ml IM;-Immunoglobulin for dirty wounds if not immune"),
]:
    cond(INF, n, *T(s))

BLOOD = "Blood"
for n, s in [
    ("Iron deficiency anaemia", "#Iron;Ferrous sulphate 200 mg tab=1 tab twice daily on an empty stomach for 3 months;Vitamin C 500 mg tab=1 tab with the iron;-Find the cause"),
    ("Folate deficiency", "#Replacement;Folic acid 5 mg tab=1 tab daily for 4 months"),
    ("G6PD deficiency", "#Avoid triggers;-Fava beans, some sulpha drugs, primaquine, naphthalene"),
    ("Thalassaemia trait", "#Counselling;-No iron unless deficient; partner screening"),
]:
    cond(BLOOD, n, *T(s))

PED = "Paediatrics"
for n, s in [
    ("Febrile convulsion", "#Acute;Diazepam 5 mg rectal tube=5 mg rectally if fit lasts over 5 minutes;-Look for the source of fever"),
    ("Bronchiolitis", "#Supportive;-Nasal saline, small frequent feeds; refer if SpO2 below 92%"),
    ("Croup", "#Steroid;Dexamethasone 0.15 mg/kg oral solution=single dose;-Refer if stridor at rest"),
    ("Oral rehydration in children", "#ORS;Oral rehydration salts sachet=50-100 ml/kg over 4 hours"),
    ("Teething", "#Symptomatic;Paracetamol 120 mg/5 ml syrup=dose by weight every 6 hours when needed"),
    ("Worm infestation in children", "#Anthelmintic;Mebendazole 100 mg/5 ml suspension=5 ml twice daily for 3 days"),
    ("Rickets", "#Vitamin D;Cholecalciferol 2,800 IU/ml drops=dose by age daily;Calcium carbonate syrup=dose by weight"),
]:
    cond(PED, n, *T(s))

OTHER = "Emergencies & General"
for n, s in [
    ("Anaphylaxis", "#Emergency;Adrenaline 1 mg/ml ampoule=0.5 ml IM into the thigh, repeat after 5 minutes if needed;Hydrocortisone 100 mg vial=200 mg IV;Chlorphenamine 10 mg ampoule=10 mg IV;-Call the ambulance"),
    ("Burns (minor)", "#Local;-Cool running water for 20 minutes;Silver sulfadiazine 1% cream=apply once daily under a dressing"),
    ("Heat exhaustion", "#Cooling;-Move to a cool place, fluids with salts;Oral rehydration salts sachet=1 sachet in 200 ml water"),
    ("Motion sickness", "#Prevention;Dimenhydrinate 50 mg tab=1 tab 30 minutes before travel"),
    ("Dehydration", "#Rehydration;Oral rehydration salts sachet=1 sachet in 200 ml water after each loose stool or vomit"),
    ("Hiccups", "#Persistent;Metoclopramide 10 mg tab=1 tab 3 times daily for 2 days"),
    ("Halitosis", "#Oral hygiene;Chlorhexidine 0.2% mouth wash=rinse twice daily;-Dental review"),
    ("Lactose intolerance", "#Diet;-Lactose free milk; yoghurt is often tolerated"),
    ("Food poisoning", "#Rehydration;Oral rehydration salts sachet=after each loose stool;-Usually resolves in 48 hours"),
    ("Snake bite", "#Emergency;-Immobilise the limb, no tourniquet; transfer for antivenom"),
    ("Scorpion sting", "#Local;Lidocaine 2% ampoule=local infiltration;Paracetamol 500 mg tab=1-2 tabs every 6 hours;-Observe for systemic signs"),
]:
    cond(OTHER, n, *T(s))


def treatment(steps):
    lines = []
    for s in steps:
        if s.startswith("#"):
            lines.append("# " + s[1:].strip())
        elif s.startswith("-"):
            lines.append(s[1:].strip())
        elif "=" not in s:
            # The rest of an advice line that held a semicolon.
            lines[-1] += "; " + s
        else:
            drug, direction = s.split("=", 1)
            lines.append("R / " + drug.strip())
            lines.append("   " + direction.strip())
    return "\n".join(lines)


def write(path, obj):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=1)
        f.write("\n")


conditions = {}
categories = {}
for category, items in C.items():
    for name, steps in items:
        assert name not in conditions, name
        conditions[name] = treatment(steps)
        categories.setdefault(category, []).append(name)
# A few conditions belong to two categories.
categories[PED] += ["Acute otitis media", "Chickenpox", "Measles", "Mumps", "Nappy rash", "Infantile colic"]
categories[INF] += ["Urinary tract infection", "Community acquired pneumonia", "Cellulitis", "Influenza"]
for names in categories.values():
    for n in names:
        assert n in conditions, n
write("conditions.json", conditions)
write("categories.json", categories)

# Lab items: name -> fields. Typical adult reference values; laboratories differ.
LAB = {}


def lab(name, ref, unit, specimen, **extra):
    item = {"Reference range": ref, "Unit": unit, "Specimen": specimen}
    for k, v in extra.items():
        item[k.replace("_", " ")] = v
    LAB[name] = item


lab("Haemoglobin", "Men 13.5-17.5; women 12.0-15.5", "g/dL", "Whole blood (EDTA)", Low="Anaemia, blood loss", High="Polycythaemia, dehydration")
lab("Haematocrit", "Men 41-53; women 36-46", "%", "Whole blood (EDTA)")
lab("Red blood cell count", "Men 4.5-5.9; women 4.1-5.1", "x10^12/L", "Whole blood (EDTA)")
lab("Mean corpuscular volume (MCV)", "80-100", "fL", "Whole blood (EDTA)", Low="Iron deficiency, thalassaemia", High="B12 or folate deficiency, alcohol")
lab("Mean corpuscular haemoglobin (MCH)", "27-33", "pg", "Whole blood (EDTA)")
lab("MCHC", "32-36", "g/dL", "Whole blood (EDTA)")
lab("Red cell distribution width (RDW)", "11.5-14.5", "%", "Whole blood (EDTA)")
lab("White blood cell count", "4.0-11.0", "x10^9/L", "Whole blood (EDTA)", High="Infection, inflammation, leukaemia", Low="Viral infection, marrow failure, drugs")
lab("Neutrophils", "2.0-7.5", "x10^9/L", "Whole blood (EDTA)")
lab("Lymphocytes", "1.0-4.0", "x10^9/L", "Whole blood (EDTA)")
lab("Monocytes", "0.2-0.8", "x10^9/L", "Whole blood (EDTA)")
lab("Eosinophils", "0.04-0.4", "x10^9/L", "Whole blood (EDTA)", High="Allergy, parasites")
lab("Basophils", "0.0-0.1", "x10^9/L", "Whole blood (EDTA)")
lab("Platelet count", "150-400", "x10^9/L", "Whole blood (EDTA)", Low="ITP, marrow failure, hypersplenism", High="Reactive, myeloproliferative disease")
lab("Reticulocyte count", "0.5-2.5", "%", "Whole blood (EDTA)")
lab("ESR", "Men 0-15; women 0-20", "mm/hr", "Whole blood (citrate)")
lab("C-reactive protein (CRP)", "< 5", "mg/L", "Serum")
lab("Prothrombin time (PT)", "11-13.5", "seconds", "Plasma (citrate)")
lab("INR", "0.8-1.2 (on warfarin target 2.0-3.0)", "ratio", "Plasma (citrate)")
lab("Activated partial thromboplastin time (aPTT)", "25-35", "seconds", "Plasma (citrate)")
lab("Fibrinogen", "2.0-4.0", "g/L", "Plasma (citrate)")
lab("D-dimer", "< 0.5", "mg/L FEU", "Plasma (citrate)")
lab("Bleeding time", "2-7", "minutes", "Skin puncture")
lab("Fasting blood glucose", "70-99", "mg/dL", "Plasma (fluoride)", Prediabetes="100-125", Diabetes="126 or more on two occasions")
lab("Random blood glucose", "< 140", "mg/dL", "Plasma (fluoride)", Diabetes="200 or more with symptoms")
lab("2-hour postprandial glucose", "< 140", "mg/dL", "Plasma (fluoride)")
lab("Glycated haemoglobin (HbA1c)", "4.0-5.6", "%", "Whole blood (EDTA)", Prediabetes="5.7-6.4", Diabetes="6.5 or more")
lab("Urea", "15-45", "mg/dL", "Serum")
lab("Blood urea nitrogen (BUN)", "7-20", "mg/dL", "Serum")
lab("Creatinine", "Men 0.7-1.3; women 0.6-1.1", "mg/dL", "Serum")
lab("eGFR", "> 90", "mL/min/1.73 m2", "Calculated")
lab("Uric acid", "Men 3.4-7.0; women 2.4-6.0", "mg/dL", "Serum")
lab("Sodium", "135-145", "mmol/L", "Serum")
lab("Potassium", "3.5-5.1", "mmol/L", "Serum", Note="Haemolysed samples read falsely high")
lab("Chloride", "98-107", "mmol/L", "Serum")
lab("Bicarbonate", "22-29", "mmol/L", "Serum")
lab("Total calcium", "8.6-10.3", "mg/dL", "Serum")
lab("Ionised calcium", "4.6-5.3", "mg/dL", "Whole blood (heparin)")
lab("Phosphorus", "2.5-4.5", "mg/dL", "Serum")
lab("Magnesium", "1.7-2.2", "mg/dL", "Serum")
lab("Total cholesterol", "< 200", "mg/dL", "Serum", Borderline="200-239", High="240 or more")
lab("LDL cholesterol", "< 100", "mg/dL", "Serum")
lab("HDL cholesterol", "Men > 40; women > 50", "mg/dL", "Serum")
lab("Triglycerides", "< 150", "mg/dL", "Serum (fasting)")
lab("Alanine aminotransferase (ALT)", "7-56", "U/L", "Serum")
lab("Aspartate aminotransferase (AST)", "10-40", "U/L", "Serum")
lab("Alkaline phosphatase (ALP)", "44-147", "U/L", "Serum")
lab("Gamma-glutamyl transferase (GGT)", "Men 8-61; women 5-36", "U/L", "Serum")
lab("Total bilirubin", "0.1-1.2", "mg/dL", "Serum")
lab("Direct bilirubin", "0.0-0.3", "mg/dL", "Serum")
lab("Total protein", "6.0-8.3", "g/dL", "Serum")
lab("Albumin", "3.5-5.0", "g/dL", "Serum")
lab("Amylase", "30-110", "U/L", "Serum")
lab("Lipase", "13-60", "U/L", "Serum")
lab("TSH", "0.4-4.0", "mIU/L", "Serum")
lab("Free T4", "0.8-1.8", "ng/dL", "Serum")
lab("Free T3", "2.3-4.2", "pg/mL", "Serum")
lab("Anti-TPO antibodies", "< 35", "IU/mL", "Serum")
lab("Prolactin", "Men 2-18; women 2-29", "ng/mL", "Serum")
lab("FSH", "Men 1.5-12.4; women follicular 3.5-12.5", "mIU/mL", "Serum")
lab("LH", "Men 1.7-8.6; women follicular 2.4-12.6", "mIU/mL", "Serum")
lab("Testosterone (total)", "Men 300-1000; women 15-70", "ng/dL", "Serum (morning)")
lab("Oestradiol", "Women follicular 30-120", "pg/mL", "Serum")
lab("Cortisol (morning)", "6-23", "mcg/dL", "Serum (8-9 am)")
lab("Serum iron", "60-170", "mcg/dL", "Serum")
lab("Ferritin", "Men 24-336; women 11-307", "ng/mL", "Serum")
lab("Total iron binding capacity (TIBC)", "240-450", "mcg/dL", "Serum")
lab("Transferrin saturation", "20-50", "%", "Calculated")
lab("Vitamin B12", "200-900", "pg/mL", "Serum")
lab("Folate", "> 4.0", "ng/mL", "Serum")
lab("25-hydroxy vitamin D", "30-100", "ng/mL", "Serum", Deficiency="< 20", Insufficiency="20-29")
lab("Troponin I (high sensitivity)", "< 0.04", "ng/mL", "Serum")
lab("Creatine kinase (CK)", "Men 39-308; women 26-192", "U/L", "Serum")
lab("BNP", "< 100", "pg/mL", "Plasma (EDTA)")
lab("PSA (total)", "< 4.0", "ng/mL", "Serum")
lab("Urine pH", "4.5-8.0", "", "Urine")
lab("Urine specific gravity", "1.005-1.030", "", "Urine")
lab("Urine albumin-creatinine ratio", "< 30", "mg/g", "Spot urine")
lab("Semen volume", ">= 1.4", "mL", "Semen")
lab("Sperm concentration", ">= 16", "million/mL", "Semen")
lab("Arterial pH", "7.35-7.45", "", "Arterial blood")
lab("PaCO2", "35-45", "mmHg", "Arterial blood")
lab("PaO2", "80-100", "mmHg", "Arterial blood")
lab("Lactate", "0.5-2.2", "mmol/L", "Plasma")
lab("Hb-A1c", "4.0-5.6", "%", "Whole blood (EDTA)", Note="Same test as glycated haemoglobin")
lab("T3/T4 ratio", "< 20", "ratio", "Calculated")
write("lab.json", LAB)

REPORTS = {
    "Blood Coagulation Profile": {
        "Prothrombin Time (PT)": "11-13.5 seconds",
        "INR": "0.8-1.2 (target 2.0-3.0 on warfarin)",
        "Activated Partial Thromboplastin Time (aPTT)": "25-35 seconds",
        "Thrombin Time": "14-19 seconds",
        "Fibrinogen": "2.0-4.0 g/L",
        "D-dimer": "< 0.5 mg/L FEU",
        "Bleeding Time": "2-7 minutes",
        "Platelet Count": "150-400 x10^9/L",
        "Comment": "Citrate tube filled to the line; process within 4 hours.",
    },
    "Blood Sugar Test Report": {
        "Fasting Blood Glucose": "70-99 mg/dL (prediabetes 100-125; diabetes 126 or more)",
        "2-hour Postprandial Glucose": "< 140 mg/dL",
        "Random Blood Glucose": "< 140 mg/dL",
        "HbA1c": "4.0-5.6 % (prediabetes 5.7-6.4; diabetes 6.5 or more)",
        "Oral Glucose Tolerance Test (75 g, 2 hours)": "< 140 mg/dL",
        "Comment": "Fasting means no caloric intake for at least 8 hours.",
    },
    "Complete Blood Count (CBC)": {
        "Haemoglobin": "Men 13.5-17.5 g/dL; women 12.0-15.5 g/dL",
        "Haematocrit": "Men 41-53 %; women 36-46 %",
        "Red Blood Cells": "Men 4.5-5.9; women 4.1-5.1 x10^12/L",
        "MCV": "80-100 fL",
        "MCH": "27-33 pg",
        "MCHC": "32-36 g/dL",
        "RDW": "11.5-14.5 %",
        "White Blood Cells": "4.0-11.0 x10^9/L",
        "Neutrophils": "2.0-7.5 x10^9/L (40-75 %)",
        "Lymphocytes": "1.0-4.0 x10^9/L (20-45 %)",
        "Monocytes": "0.2-0.8 x10^9/L (2-10 %)",
        "Eosinophils": "0.04-0.4 x10^9/L (1-6 %)",
        "Basophils": "0.0-0.1 x10^9/L (0-1 %)",
        "Platelets": "150-400 x10^9/L",
    },
    "Hormone Test Report": {
        "Prolactin": "Men 2-18 ng/mL; women 2-29 ng/mL",
        "FSH": "Men 1.5-12.4 mIU/mL; women follicular 3.5-12.5 mIU/mL",
        "LH": "Men 1.7-8.6 mIU/mL; women follicular 2.4-12.6 mIU/mL",
        "Oestradiol": "Women follicular 30-120 pg/mL",
        "Progesterone (day 21)": "> 10 ng/mL suggests ovulation",
        "Total Testosterone": "Men 300-1000 ng/dL; women 15-70 ng/dL",
        "Morning Cortisol": "6-23 mcg/dL",
        "Comment": "Female values depend on the day of the cycle; note it on the request.",
    },
    "Kidney Function Test (KFT)": {
        "Urea": "15-45 mg/dL",
        "Blood Urea Nitrogen": "7-20 mg/dL",
        "Creatinine": "Men 0.7-1.3 mg/dL; women 0.6-1.1 mg/dL",
        "eGFR": "> 90 mL/min/1.73 m2",
        "Uric Acid": "Men 3.4-7.0 mg/dL; women 2.4-6.0 mg/dL",
        "Sodium": "135-145 mmol/L",
        "Potassium": "3.5-5.1 mmol/L",
        "Chloride": "98-107 mmol/L",
        "Calcium": "8.6-10.3 mg/dL",
        "Phosphorus": "2.5-4.5 mg/dL",
    },
    "Lipid Profile": {
        "Total Cholesterol": "< 200 mg/dL (borderline 200-239; high 240 or more)",
        "LDL Cholesterol": "< 100 mg/dL (< 70 in very high risk)",
        "HDL Cholesterol": "Men > 40 mg/dL; women > 50 mg/dL",
        "Triglycerides": "< 150 mg/dL",
        "Non-HDL Cholesterol": "< 130 mg/dL",
        "Comment": "Fasting for 9-12 hours is preferred when triglycerides are high.",
    },
    "Liver Function Test (LFT)": {
        "ALT": "7-56 U/L",
        "AST": "10-40 U/L",
        "Alkaline Phosphatase": "44-147 U/L",
        "GGT": "Men 8-61 U/L; women 5-36 U/L",
        "Total Bilirubin": "0.1-1.2 mg/dL",
        "Direct Bilirubin": "0.0-0.3 mg/dL",
        "Total Protein": "6.0-8.3 g/dL",
        "Albumin": "3.5-5.0 g/dL",
        "Prothrombin Time": "11-13.5 seconds",
    },
    "Semen Analysis Report": {
        "Volume": ">= 1.4 mL",
        "pH": ">= 7.2",
        "Sperm Concentration": ">= 16 million/mL",
        "Total Sperm Count": ">= 39 million per ejaculate",
        "Progressive Motility": ">= 30 %",
        "Total Motility": ">= 42 %",
        "Normal Forms": ">= 4 %",
        "Vitality": ">= 54 % live",
        "Comment": "Lower reference limits; abstinence of 2-7 days before collection.",
    },
    "Thyroid Function Test Report": {
        "TSH": "0.4-4.0 mIU/L",
        "Free T4": "0.8-1.8 ng/dL",
        "Free T3": "2.3-4.2 pg/mL",
        "Total T4": "5.0-12.0 mcg/dL",
        "Anti-TPO Antibodies": "< 35 IU/mL",
        "Comment": "Take levothyroxine after the blood sample on the day of the test.",
    },
    "Urine Test Report": {
        "Colour": "Pale yellow to amber",
        "Appearance": "Clear",
        "Specific Gravity": "1.005-1.030",
        "pH": "4.5-8.0",
        "Protein": "Negative",
        "Glucose": "Negative",
        "Ketones": "Negative",
        "Blood": "Negative",
        "Leukocyte Esterase": "Negative",
        "Nitrite": "Negative",
        "Pus Cells": "0-5 /HPF",
        "Red Blood Cells": "0-2 /HPF",
        "Casts": "None or occasional hyaline",
        "Crystals": "None or few",
    },
}
for title, report in REPORTS.items():
    write(os.path.join("lab", title + ".json"), report)
print(len(conditions), "conditions,", len(categories), "categories,", len(LAB), "lab items")
