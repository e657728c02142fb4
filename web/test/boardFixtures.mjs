// Board reports as the program makes them, for the tests of the cards and
// the end's charts.

export const BUILDINGS = ['Castle', 'Training Camp', 'Farms', 'Blacksmith 1', 'Blacksmith 2', 'Blacksmith 3'];
export const SOLDIERS = ['Pikeman', 'Swordsman', 'Medic', 'Archer', 'Horseman', 'SuperSoldier'];
export const MAXIMUMS = [3, 1, 30, 100, 100, 100];

/** @param {Partial<import('../page/core/gameTypes.mjs').CityReport>} [figures] */
export const city = (figures = {}) => ({
  money: '1000000', income: '0', buildings: [0, 0, 0, 0, 0, 0], soldiers: [0, 0, 0, 0, 0, 0], foodRoom: 0, ...figures,
});

// A player's report: the three cities given, or three untouched.
/** @param {ReturnType<typeof city>[]} [cities] */
export const report = (cities = [city(), city(), city()]) => ({
  buildings: BUILDINGS, soldiers: SOLDIERS, maximums: MAXIMUMS, cities,
});
