"""How a notch cut into a strip raises its resistance.

A 60 x 20 strip has its red terminal on the left edge and its blue one on
the right; a notch 4 pixels wide is cut down from the top edge in the
middle, ever deeper. Prints the resistance for each depth and, when
matplotlib is installed, plots it (--output FILE saves the plot instead).
"""
import argparse

import numpy as np

import vellumox

WIDTH, HEIGHT, NOTCH = 60, 20, 4


def notched_strip(depth):
    picture = np.full((HEIGHT, WIDTH, 3), 255, np.uint8)  # white conducts
    picture[:, 0] = (255, 0, 0)  # red terminal, U = 1
    picture[:, -1] = (0, 0, 255)  # blue terminal, U = 0
    middle = WIDTH // 2 - NOTCH // 2
    picture[:depth, middle:middle + NOTCH] = 0  # black insulates
    return picture


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", help="save the plot to this file instead of showing it")
    args = parser.parse_args()

    depths = list(range(HEIGHT))
    resistances = [vellumox.analyse(notched_strip(depth)).resistance for depth in depths]
    print("depth  resistance (squares)")
    for depth, resistance in zip(depths, resistances):
        print(f"{depth:5d}  {resistance:.4f}")

    try:
        import matplotlib.pyplot as plt
    except ImportError:
        return
    figure, axes = plt.subplots()
    axes.plot(depths, resistances, marker="o")
    axes.set_xlabel(f"notch depth (pixels of {HEIGHT})")
    axes.set_ylabel("resistance (squares)")
    axes.set_title(f"A {WIDTH} x {HEIGHT} strip with a notch {NOTCH} pixels wide")
    if args.output:
        figure.savefig(args.output)
    else:
        plt.show()


if __name__ == "__main__":
    main()
