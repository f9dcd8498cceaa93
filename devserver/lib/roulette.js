'use strict';

// The roulette: a 38-pocket double-zero wheel (0, 00 and 1 to 36). It runs on
// the "zor_zevar36" round engine beside Zevar 36: bets are taken during the
// betting phase, and when the result phase starts the number is drawn and every
// bet of the round is settled, so the result is there when the clients ask for
// it. 0 and 00 win only the positions that cover them: every outside position
// (columns, dozens, even money) loses on both.

const crypto = require('node:crypto');
const { BoardGame, MSG, checkBoardEntries } = require('./round_game');

// Pockets clockwise round the wheel from pocket 0 (the client's wheel table;
// a result's "index" is a position in this list). "00" is its own pocket.
const WHEEL = Object.freeze([
  '0', '28', '9', '26', '30', '11', '7', '20', '32', '17', '5', '22', '34', '15', '3', '24', '36', '13', '1',
  '00', '27', '10', '25', '29', '12', '8', '19', '31', '18', '6', '21', '33', '16', '4', '23', '35', '14', '2',
]);
const RED = Object.freeze(new Set([1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36]));
// "00" is kept as the number 37 inside the server; positions cover numbers.
const DOUBLE_ZERO = 37;
const DOUBLE_ZERO_CODE = 55;

const COLOUR_RED = 0;
const COLOUR_BLACK = 1;
const COLOUR_ZERO = 2;
function colourClass(n) {
  if (n === 0 || n === DOUBLE_ZERO) return COLOUR_ZERO;
  return RED.has(n) ? COLOUR_RED : COLOUR_BLACK;
}
const numberText = (n) => (n === DOUBLE_ZERO ? '00' : String(n));

// Winnings per point staked, in hundredths (the stake comes back on top).
const PAY = Object.freeze({ straight: 3500, split: 1700, street: 1100, corner: 800, sixLine: 500, column: 200, dozen: 200, evenMoney: 100 });
const LIMIT = 5000;
const MIN_OUTSIDE = 10; // on 37..55: the outside positions and "00"

function range(from, to) {
  const out = [];
  for (let n = from; n <= to; n++) out.push(n);
  return out;
}

/** Every position code with the numbers it covers and its kind. */
function buildPositions() {
  const p = new Map();
  const set = (code, kind, numbers) => p.set(code, Object.freeze({ kind, numbers: Object.freeze(numbers.slice().sort((a, b) => a - b)) }));
  set(0, 'straight', [0]);
  set(DOUBLE_ZERO_CODE, 'straight', [DOUBLE_ZERO]);
  for (let n = 1; n <= 36; n++) set(n, 'straight', [n]);
  // Column c of the grid holds 3c (top), 3c - 1 and 3c - 2 (bottom).
  set(37, 'column', range(1, 36).filter((n) => n % 3 === 0));
  set(38, 'column', range(1, 36).filter((n) => n % 3 === 2));
  set(39, 'column', range(1, 36).filter((n) => n % 3 === 1));
  for (let d = 0; d < 3; d++) set(40 + d, 'dozen', range(12 * d + 1, 12 * d + 12));
  set(43, 'evenMoney', range(19, 36));
  set(44, 'evenMoney', range(1, 36).filter((n) => n % 2 === 1));
  set(45, 'evenMoney', range(1, 36).filter((n) => RED.has(n)));
  set(46, 'evenMoney', range(1, 36).filter((n) => !RED.has(n)));
  set(47, 'evenMoney', range(1, 36).filter((n) => n % 2 === 0));
  set(48, 'evenMoney', range(1, 18));
  for (let c = 1; c <= 11; c++) {
    set(182 - c, 'split', [3 * c, 3 * c + 3]);
    set(147 - c, 'split', [3 * c - 1, 3 * c + 2]);
    set(112 - c, 'split', [3 * c - 2, 3 * c + 1]);
    set(171 - 2 * c, 'corner', [3 * c - 1, 3 * c, 3 * c + 2, 3 * c + 3]);
    set(136 - 2 * c, 'corner', [3 * c - 2, 3 * c - 1, 3 * c + 1, 3 * c + 2]);
    set(206 - 2 * c, 'sixLine', range(3 * c - 2, 3 * c + 3));
  }
  for (let c = 1; c <= 12; c++) {
    set(172 - 2 * c, 'split', [3 * c, 3 * c - 1]);
    set(137 - 2 * c, 'split', [3 * c - 1, 3 * c - 2]);
    set(207 - 2 * c, 'street', [3 * c - 2, 3 * c - 1, 3 * c]);
  }
  return p;
}
const POSITIONS = buildPositions();

/** Total returned (stake included) in hundredths when `number` wins; 0 when the bet loses. */
function entryReturnCents(code, amount, number) {
  const pos = POSITIONS.get(code);
  if (!pos || !pos.numbers.includes(number)) return 0;
  return amount * (PAY[pos.kind] + 100);
}

const MAX_ENTRIES = 300;
const RESULTS_SHOWN = 13;

const checkEntries = (bets) =>
  checkBoardEntries(bets, {
    positions: POSITIONS,
    maxEntries: MAX_ENTRIES,
    limitFor: () => LIMIT,
    minFor: (code) => (code >= 37 && code <= 55 ? MIN_OUTSIDE : 0),
  });

/**
 * The roulette on a round engine. options: pastRounds (results made up for
 * earlier rounds), drawNumber (() → 0..37, 37 being "00"; random by default),
 * tickMs, now, log.
 */
class RouletteGame extends BoardGame {
  constructor(engine, accounts, options = {}) {
    super(engine, accounts, options, {
      name: 'roulette',
      draw: () => crypto.randomInt(0, 38),
      isNumber: (n) => Number.isInteger(n) && n >= 0 && n <= DOUBLE_ZERO,
      // The client submits at the tick 4/1; one tick of grace covers a request
      // still on its way.
      lastBettingSecond: 3,
      checkEntries,
      returnCents: entryReturnCents,
      colourClass,
      index: (n) => WHEEL.indexOf(numberText(n)),
      numberText,
      resultsShown: RESULTS_SHOWN,
      historyRow: (row) => ({ ...row, id: `${row.games_no}-${row.game_id}` }),
    });
  }
}

module.exports = { RouletteGame, POSITIONS, WHEEL, PAY, MSG, DOUBLE_ZERO, entryReturnCents, checkEntries, numberText };
