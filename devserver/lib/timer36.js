'use strict';

// The Timer 36 games (Divi 36 and Zevar 36): a 37-pocket single-zero wheel.
// Each game hooks into its round engine: bets are taken while the round is in
// its betting phase, the winning number is drawn and every bet of the round
// is settled the moment the result phase starts, so the result is there when
// the clients ask for it during that phase.

const crypto = require('node:crypto');
const { BoardGame, MSG, checkBoardEntries } = require('./round_game');

// Pockets in wheel order, counter-clockwise from 0 (the order of the client's
// wheel table; the "index" of a result is a position in this list).
const WHEEL = Object.freeze([
  0, 26, 3, 35, 12, 28, 7, 29, 18, 22, 9, 31, 14, 20, 1, 33, 16, 24, 5, 10, 23, 8, 30, 11, 36, 13, 27, 6, 34, 17, 25, 2, 21,
  4, 19, 15, 32,
]);
const RED = Object.freeze(new Set([1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36]));

// Colour class of a result for the clients' results column.
const COLOUR_RED = 0;
const COLOUR_BLACK = 1;
const COLOUR_ZERO = 2;

function colourClass(n) {
  if (n === 0) return COLOUR_ZERO;
  return RED.has(n) ? COLOUR_RED : COLOUR_BLACK;
}

// Race track: the pocket fields run clockwise round the oval, and the field
// at the oval's right end shows 0; clockwise on the track is clockwise on the
// wheel, i.e. the wheel table read backwards.
const TRACK_FIRST = 210;
const TRACK_ZERO = 228;
const CLOCKWISE = Object.freeze([0, ...WHEEL.slice(1).reverse()]);
const SECTORS = Object.freeze({
  206: Object.freeze({ name: 'TIERS', numbers: [27, 13, 36, 11, 30, 8, 23, 10, 5, 24, 16, 33] }),
  207: Object.freeze({ name: 'ORPHANS', numbers: [1, 20, 14, 31, 9, 17, 34, 6] }),
  208: Object.freeze({ name: 'NEIGHBOURS OF 0', numbers: [22, 18, 29, 7, 28, 12, 35, 3, 26, 0, 32, 15, 19, 4, 21, 2, 25] }),
  209: Object.freeze({ name: 'ZERO', numbers: [12, 35, 3, 26, 0, 32, 15] }),
});
const NEIGHBOURS_EACH_SIDE = 2;

/** The number printed on race-track pocket field `code` (210 to 246). */
function trackNumber(code) {
  return CLOCKWISE[(((code - TRACK_ZERO) % 37) + 37) % 37];
}

/** `n` with its `k` neighbours on each side of the wheel, in wheel order. */
function wheelNeighbours(n, k = NEIGHBOURS_EACH_SIDE) {
  const at = WHEEL.indexOf(n);
  const out = [];
  for (let d = -k; d <= k; d++) out.push(WHEEL[(((at + d) % 37) + 37) % 37]);
  return out;
}

// What a winning board position returns to the wallet for each point staked,
// in hundredths, the stake included: the rules page's figure for a stake of
// 10, divided by 10. The page says what the player "gets" for 10 placed, and
// its figures are the totals handed back: the dozen and column row says 30,
// which is the "2 to 1" printed on the column fields plus the stake; read as
// winnings on top of the stake, the split, street, corner, six-line and
// dozen figures would hand back on average at least what is staked. Each figure
// is exact in hundredths once divided by 10: straight 350, split 175, street
// 116.60, corner 87.50, six-line 58.30, dozen or column 30, and the even
// chances (odd/even, red/black, the halves) 58.30 as the page prints it.
const BOARD_RETURN = Object.freeze({
  straight: 3500,
  split: 1750,
  street: 1166,
  corner: 875,
  sixLine: 583,
  dozen: 300,
  column: 300,
  evenMoney: 583,
});
// Race-track bets spread the stake evenly over their numbers as straight-up
// bets: a winning number returns stake × (straight return) / (count of
// numbers), rounded down to the hundredth.
const STRAIGHT_RETURN_CENTS = BOARD_RETURN.straight;

// Largest total stake per position in one submission, and the smallest on an
// outside field; the same limits as the client's board.
const LIMIT = 5000;
const OUTSIDE_LIMIT = 100000;
const OUTSIDE_MIN = 10;

function range(from, to) {
  const out = [];
  for (let n = from; n <= to; n++) out.push(n);
  return out;
}

function boardPosition(kind, numbers, name) {
  const perPoint = BOARD_RETURN[kind];
  return Object.freeze({
    kind,
    name,
    numbers: Object.freeze([...numbers].sort((a, b) => a - b)),
    // Total returned, the stake included.
    returnCents: (amount) => amount * perPoint,
  });
}

function trackPosition(kind, numbers, name) {
  const count = numbers.length;
  return Object.freeze({
    kind,
    name,
    numbers: Object.freeze([...numbers].sort((a, b) => a - b)),
    // Rounded down to the hundredth.
    returnCents: (amount) => Math.floor((amount * STRAIGHT_RETURN_CENTS) / count),
  });
}

/** Every position code with the numbers it covers and what it returns. */
function buildPositions() {
  const p = new Map();
  for (let n = 0; n <= 36; n++) p.set(n, boardPosition('straight', [n], String(n)));
  for (let col = 0; col < 3; col++) {
    p.set(37 + col, boardPosition('column', range(1, 36).filter((n) => n % 3 === (col + 1) % 3), `column ${col + 1}`));
  }
  for (let d = 0; d < 3; d++) p.set(40 + d, boardPosition('dozen', range(12 * d + 1, 12 * d + 12), `dozen ${d + 1}`));
  const outside = [
    [43, '19 to 36', (n) => n >= 19],
    [44, 'odd', (n) => n % 2 === 1],
    [45, 'red', (n) => RED.has(n)],
    [46, 'black', (n) => !RED.has(n)],
    [47, 'even', (n) => n % 2 === 0],
    [48, '1 to 18', (n) => n <= 18],
  ];
  for (const [code, name, test] of outside) p.set(code, boardPosition('evenMoney', range(1, 36).filter(test), name));

  // The three rows of the grid, read left to right on the board, hold
  // 34 - 3c, 35 - 3c and 36 - 3c in column c. Inside positions sit on the
  // grid's lines and cover the numbers they touch.
  const inside = (code, numbers) => {
    const kinds = { 2: 'split', 3: 'street', 4: 'corner', 6: 'sixLine' };
    p.set(code, boardPosition(kinds[numbers.length], numbers, numbers.slice().sort((a, b) => a - b).join('/')));
  };
  for (let k = 0; k <= 11; k++) {
    // Vertical lines right of column k, in each row; the last line meets 0.
    inside(101 + k, k <= 10 ? [34 - 3 * k, 31 - 3 * k] : [1, 0]);
    inside(136 + k, k <= 10 ? [35 - 3 * k, 32 - 3 * k] : [2, 0]);
    inside(171 + k, k <= 10 ? [36 - 3 * k, 33 - 3 * k] : [3, 0]);
  }
  for (let m = 0; m <= 22; m++) {
    const c = m >> 1;
    if (m % 2 === 0) {
      inside(113 + m, [34 - 3 * c, 35 - 3 * c]);
      inside(148 + m, [35 - 3 * c, 36 - 3 * c]);
      inside(183 + m, [34 - 3 * c, 35 - 3 * c, 36 - 3 * c]);
    } else {
      inside(113 + m, [34 - 3 * c, 35 - 3 * c, 31 - 3 * c, 32 - 3 * c]);
      inside(148 + m, [35 - 3 * c, 36 - 3 * c, 32 - 3 * c, 33 - 3 * c]);
      inside(183 + m, range(31 - 3 * c, 36 - 3 * c));
    }
  }

  for (const [code, sector] of Object.entries(SECTORS)) p.set(Number(code), trackPosition('sector', sector.numbers, sector.name));
  for (let code = TRACK_FIRST; code < TRACK_FIRST + 37; code++) {
    const n = trackNumber(code);
    p.set(code, trackPosition('neighbours', wheelNeighbours(n), `${n} and neighbours`));
  }
  return p;
}

const POSITIONS = buildPositions();

function limitFor(code) {
  return code >= 37 && code <= 48 ? OUTSIDE_LIMIT : LIMIT;
}

/**
 * Total returned (stake included) in hundredths for one bet entry when `number`
 * wins; 0 for a losing or unknown position.
 */
function entryReturnCents(code, amount, number) {
  const pos = POSITIONS.get(code);
  return pos && pos.numbers.includes(number) ? pos.returnCents(amount) : 0;
}

// How long in the betting phase a submission is still taken: the client
// submits at the tick 4/1, and a request that left then may arrive a tick
// later. From the tick 2/1 on the wheel is about to spin.
const LAST_BETTING_SECOND = 3;
const MAX_ENTRIES = 300;
const RESULTS_SHOWN = 10;

/** Checks a submission's bet list: { entries } or { error }. */
const checkEntries = (bets) =>
  checkBoardEntries(bets, {
    positions: POSITIONS,
    maxEntries: MAX_ENTRIES,
    limitFor,
    minFor: (code) => (limitFor(code) === OUTSIDE_LIMIT ? OUTSIDE_MIN : 0),
  });

/**
 * One Timer 36 game on one round engine (the engine names the game).
 *
 * options: pastRounds (results made up for the rounds before the engine's
 * first round, so that a client joining at once finds a game number),
 * drawNumber (() → 0..36; cryptographically random by default), tickMs (to
 * date the made-up rounds), now, log.
 */
class Timer36Game extends BoardGame {
  constructor(engine, accounts, options = {}) {
    super(engine, accounts, options, {
      name: engine.game,
      draw: () => crypto.randomInt(0, 37),
      isNumber: (n) => Number.isInteger(n) && n >= 0 && n <= 36,
      lastBettingSecond: LAST_BETTING_SECOND,
      checkEntries,
      returnCents: entryReturnCents,
      colourClass,
      index: (n) => WHEEL.indexOf(n),
      numberText: (n) => n,
      resultsShown: RESULTS_SHOWN,
      historyRow: (row) => row,
    });
  }
}

module.exports = {
  Timer36Game,
  POSITIONS,
  SECTORS,
  WHEEL,
  BOARD_RETURN,
  MSG,
  LAST_BETTING_SECOND,
  entryReturnCents,
  trackNumber,
  wheelNeighbours,
  colourClass,
  checkEntries,
};
