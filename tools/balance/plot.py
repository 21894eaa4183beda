#!/usr/bin/env python3
"""Plots a simulator report (the CSV files of `bistro --headless --autoplay --report DIR`).

    tools/balance/plot.py DIR [--title TEXT]

writes into DIR:
  income.png  income per minute and balance over the run's time, purchases marked, one colour
              band per restaurant;
  waits.png   the wait before each purchase, with the ten-minute line;
  finish.png  the time each restaurant took to finish against its target band.
Needs python3-matplotlib (Debian).
"""
import argparse
import csv
import math
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

# How long each restaurant should take a player who checks in every ten minutes, in hours.
TARGET_HOURS = [(20 / 60, 30 / 60), (1.5, 2.0), (4.0, 6.0), (10.0, 16.0), (36.0, 72.0)]
COLOURS = ["#e8f1fb", "#fbeee6", "#eaf7ea", "#f6eaf7", "#fbf7e2", "#e6f7f6"]


def read(path):
    with open(path, newline="") as f:
        return list(csv.DictReader(f))


def number(text):
    return float(text) if text not in ("", None) else math.nan


def hours(seconds):
    return seconds / 3600.0


def restaurant_bands(ax, restaurants, end):
    for i, r in enumerate(restaurants):
        start = hours(number(r["arrived"]))
        stop = hours(number(restaurants[i + 1]["arrived"])) if i + 1 < len(restaurants) else end
        ax.axvspan(start, stop, color=COLOURS[i % len(COLOURS)], zorder=0)
        ax.text(start, 1.0, " " + r["scene"], transform=ax.get_xaxis_transform(), va="top", fontsize=8)


def plot_income(folder, timeline, purchases, restaurants, title):
    t = [hours(number(row["time"])) for row in timeline]
    end = t[-1] if t else 0
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(11, 7), sharex=True)
    for ax in (top, bottom):
        restaurant_bands(ax, restaurants, end)
        ax.set_yscale("log")
        ax.grid(True, which="major", alpha=0.3)
    top.plot(t, [max(number(r["income_per_min"]), 1e-1) for r in timeline], lw=0.8, label="income per minute (last minute)")
    top.plot(t, [max(number(r["revenue_estimate_per_min"]), 1e-1) for r in timeline], lw=0.8, alpha=0.6,
             label="revenue estimate per minute (offline basis)")
    top.set_ylabel("coins per minute")
    top.legend(loc="lower right", fontsize=8)
    bottom.plot(t, [max(number(r["coins"]), 1e-1) for r in timeline], lw=0.8, color="#444", label="balance")
    marks = {"open": ("^", "#d62728"), "upgrade": (".", "#1f77b4"), "affector": ("s", "#2ca02c"),
             "booster": ("D", "#9467bd")}
    for kind, (marker, colour) in marks.items():
        rows = [p for p in purchases if p["kind"] == kind and p["currency"] == "coins"]
        if not rows:
            continue
        bottom.scatter([hours(number(p["time"])) for p in rows], [max(number(p["price"]), 1e-1) for p in rows],
                       marker=marker, s=10 if kind == "upgrade" else 24, color=colour, label=kind + " (price)",
                       zorder=3)
    bottom.set_ylabel("coins")
    bottom.set_xlabel("hours of the run")
    bottom.legend(loc="lower right", fontsize=8)
    fig.suptitle(title + ": income and balance")
    fig.tight_layout()
    fig.savefig(os.path.join(folder, "income.png"), dpi=90)
    plt.close(fig)


def plot_waits(folder, timeline, purchases, restaurants, title):
    end = hours(number(timeline[-1]["time"])) if timeline else 0
    fig, ax = plt.subplots(figsize=(11, 4))
    restaurant_bands(ax, restaurants, end)
    coin = [p for p in purchases if p["currency"] == "coins"]
    ax.scatter([hours(number(p["time"])) for p in coin], [number(p["wait"]) / 60 for p in coin], s=6)
    ax.axhline(10, color="#d62728", lw=0.8, ls="--", label="ten minutes")
    ax.set_ylabel("minutes since the restaurant's last purchase")
    ax.set_xlabel("hours of the run")
    ax.legend(loc="upper right", fontsize=8)
    ax.grid(True, alpha=0.3)
    fig.suptitle(title + ": waits between purchases")
    fig.tight_layout()
    fig.savefig(os.path.join(folder, "waits.png"), dpi=90)
    plt.close(fig)


def plot_finish(folder, restaurants, title):
    fig, ax = plt.subplots(figsize=(8, 4))
    names = [r["scene"] for r in restaurants]
    for i in range(len(restaurants)):
        if i < len(TARGET_HOURS):
            low, high = TARGET_HOURS[i]
            ax.bar(i, high - low, bottom=low, width=0.6, color="#cfe8cf", edgecolor="#5a5", label="target" if i == 0 else None)
        finished = number(restaurants[i]["finished_after"])
        if not math.isnan(finished):
            ax.scatter(i, hours(finished), color="#1f77b4", zorder=3, label="finished" if i == 0 else None)
        else:
            stay = hours(number(restaurants[i]["arrived"]))
            ax.annotate("not finished", (i, max(stay, 0.1)), ha="center", fontsize=8)
    ax.set_xticks(range(len(names)), names)
    ax.set_yscale("log")
    ax.set_ylabel("hours in the restaurant")
    ax.grid(True, axis="y", which="both", alpha=0.3)
    ax.legend(fontsize=8)
    fig.suptitle(title + ": time to finish each restaurant")
    fig.tight_layout()
    fig.savefig(os.path.join(folder, "finish.png"), dpi=90)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--title", default="")
    args = parser.parse_args()
    try:
        timeline = read(os.path.join(args.folder, "timeline.csv"))
        purchases = read(os.path.join(args.folder, "purchases.csv"))
        restaurants = read(os.path.join(args.folder, "restaurants.csv"))
    except (OSError, csv.Error) as e:
        sys.exit(f"plot.py: cannot read the report in {args.folder}: {e}")
    title = args.title or os.path.basename(os.path.normpath(args.folder))
    plot_income(args.folder, timeline, purchases, restaurants, title)
    plot_waits(args.folder, timeline, purchases, restaurants, title)
    plot_finish(args.folder, restaurants, title)


if __name__ == "__main__":
    main()
