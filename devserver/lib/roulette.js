'use strict';

// The roulette: a 38-pocket double-zero wheel (0, 00 and 1 to 36). It runs on
// the "zor_zevar36" round engine beside Zevar 36: bets are taken during the
// betting phase, and when the result phase starts the number is drawn and every
// bet of the round is settled, so the result is there when the clients ask for
// it. 0 and 00 win only the positions that cover them: every outside position
// (columns, dozens, even money) loses on both.

const crypto = require('node:crypto');
const { ACTIVE, MSG: ACCOUNT_MSG } = require('./accounts');
const { BETTING, RESULT } = require('./rounds');
const { fromCents } = require('./money');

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

const LAST_BETTING_SECOND = 3;
const MAX_ENTRIES = 300;
const RESULTS_SHOWN = 13;
const RESULTS_KEPT = 100;
const HISTORY_KEPT = 200;
const HISTORY_DEFAULT = 5;
const HISTORY_MAX = 50;

function parseGamesNo(value) {
  if (typeof value === 'string' && /^[0-9]{1,15}$/.test(value.trim())) return Number(value.trim());
  return null;
}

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
    if (total > LIMIT) return { error: `Bet exceeds max limit of ${LIMIT} on position ${code}` };
    if (code >= 37 && code <= 55 && total < MIN_OUTSIDE) return { error: `Minimum bet on position ${code} is ${MIN_OUTSIDE}` };
  }
  return { entries };
}

/**
 * The roulette on a round engine. options: pastRounds (results made up for
 * earlier rounds), drawNumber (() → 0..37, 37 being "00"; random by default),
 * tickMs, now, log.
 */
class RouletteGame {
  constructor(engine, accounts, { pastRounds = 0, drawNumber, tickMs = 1000, now = () => new Date(), log = () => {} } = {}) {
    this.engine = engine;
    this.accounts = accounts;
    this._draw = drawNumber || (() => crypto.randomInt(0, 38));
    this._now = now;
    this._log = log;
    this._results = [];
    this._nextResultId = 1;
    this._open = null;
    this._bets = new Map(); // roundNo → Map(account id → { entries, stakeCents })
    this._wins = new Map();
    this._history = new Map();

    const roundMs = engine.roundLength * tickMs;
    const start = now().getTime();
    for (let r = Math.max(1, engine.roundNo - pastRounds); r < engine.roundNo; r++) {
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
    if (!Number.isInteger(n) || n < 0 || n > DOUBLE_ZERO) throw new Error(`drawn number out of range: ${n}`);
    return n;
  }

  _record(roundNo, number, when) {
    const text = numberText(number);
    this._results.push({ id: this._nextResultId++, games_no: roundNo, number: text, index: WHEEL.indexOf(text), status: colourClass(number), time: when.toISOString() });
    if (this._results.length > RESULTS_KEPT) this._results.shift();
  }

  bettingRound() {
    const t = this._open;
    if (!t || t.timerStatus !== BETTING || t.timerBetTime < LAST_BETTING_SECOND) return null;
    return t.roundNo;
  }

  /** POST funroulet36_bet: one bet list per player and round; a later one replaces it. */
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
    this._log(`roulette game ${open}: ${account.username} ${previous ? 'replaced bets' : 'bet'} ${stakeCents / 100} on ${checked.entries.length} positions`);
    return { success: true, message: previous ? MSG.replaced : MSG.placed, games_no: open, total_amount: stakeCents / 100, wallet: account.wallet };
  }

  /** Draws round `roundNo`'s number, records it and pays its bets. */
  settle(roundNo) {
    const number = this._drawChecked();
    this._record(roundNo, number, this._now());
    this._log(`roulette game ${roundNo}: number ${numberText(number)}`);
    const round = this._bets.get(roundNo) || new Map();
    this._bets.delete(roundNo);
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
        return { games_no: roundNo, win_number: numberText(number), game_id: e.game_id, amount: e.amount, win_amount: fromCents(cents), id: `${roundNo}-${e.game_id}` };
      });
      if (wonCents > 0) this.accounts.credit(account, wonCents);
      this._wins.set(id, { roundNo, cents: wonCents });
      const list = this._history.get(id) || [];
      list.unshift(...rows);
      this._history.set(id, list.slice(0, HISTORY_KEPT));
    }
    return number;
  }

  /** GET funroulette_last13_result?user_id=: the last 13 results, oldest first. */
  lastResult(userId) {
    const account = this.accounts.byId(userId);
    if (!account) return { success: false, message: MSG.userNotFound };
    const latest = this._results[this._results.length - 1];
    const win = this._wins.get(account.id);
    return {
      success: true,
      message: MSG.results,
      last_win_amount: win && latest && win.roundNo === latest.games_no ? fromCents(win.cents) : 0,
      data: this._results.slice(-RESULTS_SHOWN).map((r) => ({ ...r })),
    };
  }

  /** GET funroulet_bet_history?limit=&user_id=: the player's settled bets, newest first. */
  betHistory(userId, rawLimit) {
    const account = this.accounts.byId(userId);
    if (!account) return { success: false, message: MSG.userNotFound };
    let limit = /^[0-9]{1,4}$/.test(String(rawLimit ?? '').trim()) ? Number(String(rawLimit).trim()) : HISTORY_DEFAULT;
    limit = Math.min(Math.max(limit, 1), HISTORY_MAX);
    const data = (this._history.get(account.id) || []).slice(0, limit).map((e) => ({ ...e }));
    return { success: true, message: MSG.history, result_count: data.length, data };
  }
}

module.exports = { RouletteGame, POSITIONS, WHEEL, PAY, MSG, DOUBLE_ZERO, entryReturnCents, checkEntries, numberText };
