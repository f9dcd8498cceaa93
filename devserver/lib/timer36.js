'use strict';

// The Timer 36 games (Divi 36 and Zevar 36): a 37-pocket single-zero wheel.
// Each game hooks into its round engine: bets are taken while the round is in
// its betting phase, the winning number is drawn and every bet of the round
// is settled the moment the result phase starts, so the result is there when
// the clients ask for it during that phase.

const crypto = require('node:crypto');
const { ACTIVE, MSG: ACCOUNT_MSG } = require('./accounts');
const { BETTING, RESULT } = require('./rounds');
const { fromCents } = require('./money');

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

// What one point staked on a winning board position brings back in
// hundredths, winnings only (the stake comes back on top). The rules page
// quotes what a stake of 10 wins: straight 350, split 175, street 116.60,
// corner 87.50, six-line 58.30, dozen or column 30. Its even-money row repeats
// the six-line figure; paying 5.83 to 1 on eighteen numbers would hand out
// almost three times the stakes on average, so even chances pay 1 to 1.
const BOARD_PAY = Object.freeze({
  straight: 3500,
  split: 1750,
  street: 1166,
  corner: 875,
  sixLine: 583,
  dozen: 300,
  column: 300,
  evenMoney: 100,
});
// Race-track bets spread the stake evenly over their numbers as straight-up
// bets (35 to 1): a winning number returns stake × 36 / (count of numbers).
const STRAIGHT_RETURN_CENTS = 3600;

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
  const pay = BOARD_PAY[kind];
  return Object.freeze({
    kind,
    name,
    numbers: Object.freeze([...numbers].sort((a, b) => a - b)),
    // Total returned = amount × (payout + 1).
    returnCents: (amount) => amount * (pay + 100),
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

const MSG = Object.freeze({
  placed: 'Bet placed successfully',
  replaced: 'Bet replaced successfully',
  userNotFound: ACCOUNT_MSG.notFound,
  blocked: ACCOUNT_MSG.blocked,
  noBets: 'No bets to place',
  tooManyBets: 'Too many bets in one submission',
  badEntry: 'Each bet needs an integer "game_id" and "amount"',
  badAmount: 'Bet amount must be a whole number of points greater than 0',
  badGamesNo: 'Game number is missing or malformed',
  closed: 'Betting is closed, wait for the next game',
  short: 'Insufficient balance',
  results: 'Last results fetched successfully',
  history: 'Game history fetched successfully',
});

// How long in the betting phase a submission is still taken: the client
// submits at the tick 4/1, and a request that left then may arrive a tick
// later. From the tick 2/1 on the wheel is about to spin.
const LAST_BETTING_SECOND = 3;
const MAX_ENTRIES = 300;
const RESULTS_SHOWN = 10;
const RESULTS_KEPT = 100;
const HISTORY_KEPT = 200;
const HISTORY_DEFAULT = 5;
const HISTORY_MAX = 50;

/** A game number as the client sends it (decimal text or integer), or null. */
function parseGamesNo(value) {
  if (typeof value === 'number' && Number.isSafeInteger(value)) return value;
  if (typeof value === 'string' && /^[0-9]{1,15}$/.test(value.trim())) return Number(value.trim());
  return null;
}

/**
 * Checks a submission's bet list. Returns { entries } (each { game_id, amount }
 * as sent, in order) or { error }.
 */
function checkEntries(bets) {
  if (!Array.isArray(bets) || bets.length === 0) return { error: MSG.noBets };
  if (bets.length > MAX_ENTRIES) return { error: MSG.tooManyBets };
  const entries = [];
  const perCode = new Map();
  for (const bet of bets) {
    if (!bet || typeof bet !== 'object' || Array.isArray(bet)) return { error: MSG.badEntry };
    const { game_id: code, amount } = bet;
    if (!Number.isInteger(code)) return { error: MSG.badEntry };
    if (!POSITIONS.has(code)) return { error: `Unknown bet position ${code}` };
    if (!Number.isSafeInteger(amount) || amount <= 0) return { error: MSG.badAmount };
    perCode.set(code, (perCode.get(code) || 0) + amount);
    entries.push({ game_id: code, amount });
  }
  for (const [code, total] of perCode) {
    if (total > limitFor(code)) return { error: `Bet exceeds max limit of ${limitFor(code)} on position ${code}` };
    if (limitFor(code) === OUTSIDE_LIMIT && total < OUTSIDE_MIN) return { error: `Minimum bet on position ${code} is ${OUTSIDE_MIN}` };
  }
  return { entries };
}

/**
 * One Timer 36 game on one round engine.
 *
 * options: pastRounds (results made up for the rounds before the engine's
 * first round, so that a client joining at once finds a game number),
 * drawNumber (() → 0..36; cryptographically random by default), tickMs (to
 * date the made-up rounds), now, log.
 */
class Timer36Game {
  constructor(engine, accounts, { pastRounds = 0, drawNumber, tickMs = 1000, now = () => new Date(), log = () => {} } = {}) {
    this.engine = engine;
    this.accounts = accounts;
    this._draw = drawNumber || (() => crypto.randomInt(0, 37));
    this._now = now;
    this._log = log;
    this._results = []; // { id, games_no, number, index, status, time }, oldest first
    this._nextResultId = 1;
    this._open = null; // { roundNo, timerBetTime, timerStatus } of the last tick
    this._bets = new Map(); // roundNo → Map(account id → { entries, stakeCents })
    this._wins = new Map(); // account id → { roundNo, cents } of the player's last settled round
    this._history = new Map(); // account id → history entries, newest first

    const first = engine.roundNo - pastRounds;
    const roundMs = engine.roundLength * tickMs;
    const start = now().getTime();
    for (let r = Math.max(1, first); r < engine.roundNo; r++) {
      this._record(r, this._drawChecked(), new Date(start - (engine.roundNo - r) * roundMs));
    }

    engine.on('tick', ({ roundNo, timerBetTime, timerStatus }) => {
      this._open = { roundNo, timerBetTime, timerStatus };
    });
    engine.on('phaseStart', ({ roundNo, status }) => {
      if (status === RESULT) this.settle(roundNo);
    });
  }

  _drawChecked() {
    const n = this._draw();
    if (!Number.isInteger(n) || n < 0 || n > 36) throw new Error(`drawn number out of range: ${n}`);
    return n;
  }

  _record(roundNo, number, when) {
    this._results.push({
      id: this._nextResultId++,
      games_no: roundNo,
      number,
      index: WHEEL.indexOf(number),
      status: colourClass(number),
      time: when.toISOString(),
    });
    if (this._results.length > RESULTS_KEPT) this._results.shift();
  }

  /** Round number bets are taken for now, or null outside the betting window. */
  bettingRound() {
    const t = this._open;
    if (!t || t.timerStatus !== BETTING || t.timerBetTime < LAST_BETTING_SECOND) return null;
    return t.roundNo;
  }

  /** Hundredths of a point staked in rounds that are not settled yet. */
  openStakeCents() {
    let sum = 0;
    for (const round of this._bets.values()) for (const b of round.values()) sum += b.stakeCents;
    return sum;
  }

  /**
   * POST <game>_bet: { user_id, games_no, bets: [{ game_id, amount }] }.
   * A player has one bet list per round: a later submission in the same round
   * replaces the earlier one (its stake is returned and the new one taken).
   * A refused submission leaves the wallet and any earlier list as they were.
   */
  placeBets(body) {
    const { user_id: userId, games_no: rawGamesNo, bets } = body || {};
    const account = this.accounts.byId(userId);
    if (!account) return { success: false, message: MSG.userNotFound };
    if (account.status !== ACTIVE) return { success: false, message: MSG.blocked };
    const checked = checkEntries(bets);
    if (checked.error) return { success: false, message: checked.error };
    const gamesNo = parseGamesNo(rawGamesNo);
    if (gamesNo === null) return { success: false, message: MSG.badGamesNo };
    const open = this.bettingRound();
    if (open === null) return { success: false, message: MSG.closed };
    if (gamesNo !== open) return { success: false, message: `Wrong game number ${gamesNo}: bets are open for game ${open}` };

    const stakeCents = checked.entries.reduce((s, e) => s + e.amount * 100, 0);
    let round = this._bets.get(open);
    if (!round) this._bets.set(open, (round = new Map()));
    const previous = round.get(account.id);
    const available = this.accounts.walletCents(account) + (previous ? previous.stakeCents : 0);
    if (available < stakeCents) return { success: false, message: MSG.short };

    if (previous) this.accounts.credit(account, previous.stakeCents);
    this.accounts.debit(account, stakeCents);
    round.set(account.id, { entries: checked.entries, stakeCents });
    this._log(`${this.engine.game} game ${open}: ${account.username} ${previous ? 'replaced bets' : 'bet'} ${stakeCents / 100} on ${checked.entries.length} positions`);
    return {
      success: true,
      message: previous ? MSG.replaced : MSG.placed,
      games_no: open,
      total_amount: stakeCents / 100,
      wallet: account.wallet,
    };
  }

  /** Draws round `roundNo`'s number, records it and pays its bets. */
  settle(roundNo) {
    const number = this._drawChecked();
    this._record(roundNo, number, this._now());
    this._log(`${this.engine.game} game ${roundNo}: number ${number}`);
    const round = this._bets.get(roundNo) || new Map();
    this._bets.delete(roundNo);
    // Bets of rounds that can no longer be settled (none in normal running)
    // go back to their players rather than vanish.
    for (const [r, stale] of this._bets) {
      if (r < roundNo) {
        for (const [id, b] of stale) this.accounts.credit(this.accounts.byId(id), b.stakeCents);
        this._bets.delete(r);
      }
    }
    for (const [id, { entries }] of round) {
      const account = this.accounts.byId(id);
      let wonCents = 0;
      const rows = entries.map((e) => {
        const cents = entryReturnCents(e.game_id, e.amount, number);
        wonCents += cents;
        return { games_no: roundNo, win_number: number, game_id: e.game_id, amount: e.amount, win_amount: fromCents(cents) };
      });
      if (wonCents > 0) this.accounts.credit(account, wonCents);
      this._wins.set(id, { roundNo, cents: wonCents });
      const list = this._history.get(id) || [];
      list.unshift(...rows);
      this._history.set(id, list.slice(0, HISTORY_KEPT));
      this._log(`${this.engine.game} game ${roundNo}: ${account.username} won ${wonCents / 100}`);
    }
    return number;
  }

  /** GET <game>_last_result?user_id=: the last results, oldest first. */
  lastResult(userId) {
    const account = this.accounts.byId(userId);
    if (!account) return { success: false, message: MSG.userNotFound };
    const latest = this._results[this._results.length - 1];
    const win = this._wins.get(account.id);
    return {
      success: true,
      message: MSG.results,
      // What the player got back in the most recent settled round (stakes of
      // winning positions included); 0 when they had no bet in it.
      last_win_amount: win && latest && win.roundNo === latest.games_no ? fromCents(win.cents) : 0,
      data: this._results.slice(-RESULTS_SHOWN).map((r) => ({ ...r })),
    };
  }

  /** GET <game>_bet_history?limit=&user_id=: the player's settled bets, newest first. */
  betHistory(userId, rawLimit) {
    const account = this.accounts.byId(userId);
    if (!account) return { success: false, message: MSG.userNotFound };
    let limit = /^[0-9]{1,4}$/.test(String(rawLimit ?? '').trim()) ? Number(String(rawLimit).trim()) : HISTORY_DEFAULT;
    limit = Math.min(Math.max(limit, 1), HISTORY_MAX);
    const data = (this._history.get(account.id) || []).slice(0, limit).map((e) => ({ ...e }));
    return { success: true, message: MSG.history, result_count: data.length, data };
  }
}

module.exports = {
  Timer36Game,
  POSITIONS,
  SECTORS,
  WHEEL,
  BOARD_PAY,
  MSG,
  LAST_BETTING_SECOND,
  entryReturnCents,
  trackNumber,
  wheelNeighbours,
  colourClass,
  checkEntries,
};
