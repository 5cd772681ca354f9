#!/usr/bin/env python3
"""Writes the sample drug data sets of the sample repository (readable JSON; enciphered at build time).

    tools/sample-data/make_drug_sets.py tests/fixtures/repo

The records are samples for development, not clinical reference.
"""
import json
import os
import sys

from egypt_drugs import EGYPT, EGYPT_AFTER, EGYPT_ODD
from saudi_drugs import SAUDI, SAUDI_AFTER

DS_VERSION = "3"
SDS_VERSION = "2"


def egypt_records():
    out = []
    for ingredient, category, products in EGYPT:
        for trade, company, forms in products:
            for form, price, *own in forms:
                out.append({"Name": f"{trade} {form}", "Active_Ingredient": own[0] if own else ingredient,
                            "Company": company, "Category": category, "Price": price})
        out.extend(EGYPT_AFTER.get(ingredient, []))
    out.extend(EGYPT_ODD)
    return out


def saudi_records():
    out = []
    number = 0
    for scientific, product_type, products in SAUDI:
        for trade, company, country, forms in products:
            for strength, unit, form, pack, price, legal in forms:
                number += 1
                # Real lists give the price as a number, some older rows as text.
                shown_price = f"{price:.2f}" if number % 17 == 0 else price
                out.append({"Trade Name": trade, "Scientific Name": scientific, "Strength": strength,
                            "Strength Unit": unit, "Pharmaceutical form": form, "Package size": pack,
                            "Public price": shown_price, "Legal Status": legal,
                            "Marketing Company": company, "Marketing Country": country,
                            "Product type": product_type})
        out.extend(SAUDI_AFTER.get(scientific, []))
    return out


def write(path, records):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(records, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "tests/fixtures/repo"
    write(os.path.join(root, "ds", f"ds_{DS_VERSION}.json"), egypt_records())
    write(os.path.join(root, "sds", f"sds_{SDS_VERSION}.json"), saudi_records())


if __name__ == "__main__":
    main()
