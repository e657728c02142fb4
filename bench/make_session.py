#!/usr/bin/env python3
"""Writes a long scripted session of three-cities, the same every time.

Usage: make_session.py OPERATIONS OUTPUT

An operation is one answer to a menu (main menu, turn menu or city menu).
The session plays several games in one run, so later games continue from
the cities the earlier ones left. Purchases are confirmed, answered "false"
first, withdrawn and refused (too expensive, over the limit, without food,
wrong type, negative amount); unusable tokens are mixed in. The generator
follows the rules of the game to know which purchases ask for confirmation.
"""
import random
import sys

SOLDIER_PRICE = (50000, 75000, 150000, 250000, 350000, 750000)
BUILDING_PRICE = (3000000, 150000, 200000, 350000, 350000, 350000)
BUILDING_MAX = (3, 1, 30, 100, 100, 100)
JUNK = ("abc", "1.5", "99999999999", "12abc", "-", "+x")


class City:
    def __init__(self):
        self.money = 1000000
        self.soldier = [20, 0, 0, 0, 0, 0]
        self.building = [1, 0, 1, 1, 0, 0]

    def income(self):
        levels = sum(self.building[3:])
        self.money += levels if levels <= 99 else levels * 3 // 4

    def upgrade_asks(self, kind, amount):
        return (0 <= kind < 6 and amount >= 0
                and self.building[kind] + amount <= BUILDING_MAX[kind]
                and self.money >= amount * BUILDING_PRICE[kind])

    def recruit_asks(self, kind, amount):
        room = 200 * self.building[2] - sum(self.soldier)
        return (0 <= kind < 6 and 0 <= amount <= room
                and self.money >= amount * SOLDIER_PRICE[kind])


class Session:
    def __init__(self, rng):
        self.rng = rng
        self.tokens = []
        self.operations = 0
        self.players = [[City(), City(), City()] for _ in range(10)]

    def say(self, *tokens):
        # Now and then an unusable token first: the same prompt comes again.
        if self.rng.random() < 0.02:
            self.tokens.append(self.rng.choice(JUNK))
        self.tokens.extend(str(t) for t in tokens)

    def confirm(self, apply):
        roll = self.rng.random()
        if roll < 0.5:
            self.tokens.append("true")
            apply()
        elif roll < 0.7:
            self.tokens.extend(("false", "true"))
            apply()
        else:
            self.tokens.append(self.rng.choice(("no", "True", "maybe")))

    def city_operation(self, city):
        self.operations += 1
        roll = self.rng.random()
        if roll < 0.3:
            kind = self.rng.choice((2, 3, 4, 5, 1, 0, 7))
            amount = self.rng.choice((1, 1, 2, 3, 0, -1))
            self.say(1, kind)
            self.say(amount)
            if city.upgrade_asks(kind, amount):
                def apply():
                    city.building[kind] += amount
                    city.money -= amount * BUILDING_PRICE[kind]
                self.confirm(apply)
        elif roll < 0.6:
            kind = self.rng.choice((0, 0, 1, 2, 3, 4, 5, 6))
            amount = self.rng.choice((1, 2, 5, 10, 0, 300, -3))
            self.say(2, kind)
            self.say(amount)
            if city.recruit_asks(kind, amount):
                def apply():
                    city.soldier[kind] += amount
                    city.money -= amount * SOLDIER_PRICE[kind]
                self.confirm(apply)
        elif roll < 0.7:
            self.say(4)
        elif roll < 0.8:
            self.say(5, self.rng.randrange(-1, 8))
        elif roll < 0.9:
            self.say(6, self.rng.randrange(-1, 8))
        else:
            self.say(self.rng.choice((3, 9, 0, -2)))

    def turn(self, player):
        cities = self.players[player]
        for city in cities:
            city.income()
        for _ in range(self.rng.randrange(0, 4)):
            index = self.rng.randrange(3)
            self.operations += 1
            self.say(self.rng.choice((index + 1, index + 1, 7)))
            if self.tokens[-1] == "7":
                continue
            for _ in range(self.rng.randrange(1, 8)):
                self.city_operation(cities[index])
            self.operations += 1
            self.say(7)
        self.operations += 1
        self.say(4)

    def game(self, players, turns):
        self.operations += 1
        self.say(1)
        self.say(players)
        self.say(turns)
        for _ in range(turns):
            for player in range(players):
                self.turn(player)
        # After the line end of the last answer, a press of Enter.
        self.tokens.append("\n")


def main():
    target = int(sys.argv[1])
    rng = random.Random(20261215)
    session = Session(rng)
    while session.operations < target:
        players = rng.randrange(2, 11)
        session.game(players, max(1, min(200, target // 40 // players)))
    session.operations += 1
    session.say(2)
    # One answer a line; a game's end adds the empty line of Enter.
    with open(sys.argv[2], "w") as out:
        for token in session.tokens:
            out.write("\n" if token == "\n" else token + "\n")


if __name__ == "__main__":
    main()
