// The game's own lines that the page reads, in one place: the question
// reader, the story and the links find the game's state in them. Each is
// written by the program (src/), where a comment at the line names this
// module, so that a change of wording there is a change here too.
// Nothing here needs a browser.

// A turn's heading (game.cpp): "Turn X of Y for player Z."
export const TURN_HEADING = /^Turn (\d+) of (\d+) for player (\d+)\.$/;
// A menu's option lines, "(N) text" or "(N-M) text" (main.cpp, turn.cpp,
// visitCity.cpp, city.cpp).
export const MENU_OPTION = /^\((\d+)(?:-(\d+))?\) (.*)$/;
// The prompts that set a game up (main.cpp, getPlayerNumbers.cpp, game.cpp)
// and the turn's menu (turn.cpp).
export const MAIN_PROMPT = 'Please choose an option: ';
export const PLAYERS_PROMPT = 'Please choose how many players you want to have: ';
export const TURNS_PROMPT = 'How many turns do you want to play: ';
export const TURN_PROMPT = 'What do you want to do: ';
// The city's menu, and the questions of a purchase's type (visitCity.cpp).
export const CITY_PROMPT = 'What operation do you want to do: ';
export const BUILDING_PROMPT = 'What building do you want to upgrade: ';
export const SOLDIER_PROMPT = 'What type of soldier do you want to recruit: ';
// An answer that is not a number (consoleInput.cpp).
export const RETRY = 'Please enter a whole number.';
// The end of a game (main.cpp).
export const GAME_OVER = 'The game finished. Restarting!';
// A purchase's price line and its proposal (city.cpp), its question, and
// the outcomes of one made (visitCity.cpp).
export const CHARGE = 'You will be charged $';
export const PRICE_LINE = /^You will be charged \$(\d+) \.$/;
export const LEVELS_LINE = /^You will have (\d+) levels in your (.+)$/;
export const SOLDIERS_LINE = /^You will have (\d+) soldiers of type (.+)$/;
export const CONFIRM = '(true/false)';
export const BUILT = 'Building upgrade succeeded!';
export const HIRED = 'Soldier recruiting succeeded!';

// The turn that `heading` names, as [X, Y, Z], or null.
/** @param {string | null | undefined} heading @returns {number[] | null} */
export function turnOf(heading) {
  const match = TURN_HEADING.exec(heading ?? '');
  return match ? match.slice(1).map(Number) : null;
}
