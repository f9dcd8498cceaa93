'use strict';

// What the demo server's wheel games share. Each runs on a round engine: it
// takes one bet list per player and round while the round is in its betting
// phase (a list sent again in the same round replaces the earlier one: its
// stake goes back and the new one is taken), draws its number the moment the
// result phase starts and settles every list of the round then, so the result
// is there when the clients ask for it. A refused submission leaves the wallet
// and any earlier list as they were. Bets of a round that can no longer be
// settled go back to their players rather than vanish.
//
// `BoardGame` is the whole of a game whose positions each cover some numbers
// and pay from a table (the Timer 36 games and the roulette); the ten-number
// game builds its own answers on `RoundGame`.

const { ACTIVE, MSG: ACCOUNT_MSG } = require('./accounts');
const { BETTING, RESULT } = require('./rounds');
const { fromCents } = require('./money');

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

const RESULTS_KEPT = 100;
const HISTORY_KEPT = 200;
// Rounds whose accepted bets stay on record for the test switches' read-out.
const LEDGER_ROUNDS = 500;
const HISTORY_DEFAULT = 5;
const HISTORY_MAX = 50;

/** A game number as the client sends it (decimal text or integer), or null. */
function parseGamesNo(value) {
  if (typeof value === 'number' && Number.isSafeInteger(value)) return value;
  if (typeof value === 'string' && /^[0-9]{1,15}$/.test(value.trim())) return Number(value.trim());
  return null;
}

/** A history limit from the query: digits, clamped to 1..HISTORY_MAX; the default otherwise. */
function parseLimit(raw, fallback = HISTORY_DEFAULT) {
  const text = String(raw ?? '').trim();
  const limit = /^[0-9]{1,4}$/.test(text) ? Number(text) : fallback;
  return Math.min(Math.max(limit, 1), HISTORY_MAX);
}

/**
 * Checks a bet list against a table of positions. Returns { entries } (each
 * { game_id, amount } as sent, in order) or { error }. rules: positions (a Map
 * of code → position), maxEntries, limitFor(code) (the largest total per
 * position), minFor(code) (the smallest, 0 for none).
 */
function checkBoardEntries(bets, { positions, maxEntries, limitFor, minFor }) {
  if (!Array.isArray(bets) || bets.length === 0) return { error: MSG.noBets };
  if (bets.length > maxEntries) return { error: MSG.tooManyBets };
  const entries = [];
  const perCode = new Map();
  for (const bet of bets) {
    if (!bet || typeof bet !== 'object' || Array.isArray(bet)) return { error: MSG.badEntry };
    const { game_id: code, amount } = bet;
    if (!Number.isInteger(code)) return { error: MSG.badEntry };
    if (!positions.has(code)) return { error: `Unknown bet position ${code}` };
    if (!Number.isSafeInteger(amount) || amount <= 0) return { error: MSG.badAmount };
    perCode.set(code, (perCode.get(code) || 0) + amount);
    entries.push({ game_id: code, amount });
  }
  for (const [code, total] of perCode) {
    if (total > limitFor(code)) return { error: `Bet exceeds max limit of ${limitFor(code)} on position ${code}` };
    if (total < minFor(code)) return { error: `Minimum bet on position ${code} is ${minFor(code)}` };
  }
  return { entries };
}

/**
 * The round bookkeeping of one game on one engine.
 *
 * options: pastRounds (results made up for the rounds before the engine's
 * first round, so that a client joining at once finds a game number),
 * drawNumber (() → a number the game can draw; cryptographically random by
 * default, tests force it), tickMs (to date the made-up rounds), now, log.
 * rules: name (for the log), draw (the default draw), isNumber(n) (whether the
 * game can draw n), lastBettingSecond (the last tick of the betting phase a
 * submission is still taken at).
 * options.forcedRefusal (game name → a refusal message or null) lets a test
 * switch refuse a submission that would otherwise be taken; it is asked only
 * once every check has passed, so a refusal it forces changes nothing.
 *
 * Every accepted submission, its settlement and the points paid for it are
 * kept per round and player (`ledgerOf`), so that tests can reconcile what
 * the server took and paid with the wallet.
 *
 * A game records a drawn number with _record(roundNo, number, when) and
 * settles a round with settle(roundNo).
 */
class RoundGame {
  constructor(engine, accounts, { pastRounds = 0, drawNumber, tickMs = 1000, now = () => new Date(), log = () => {}, forcedRefusal = () => null } = {}, rules) {
    this.engine = engine;
    this.accounts = accounts;
    this.name = rules.name;
    this._rules = rules;
    this._draw = drawNumber || rules.draw;
    this._now = now;
    this._log = log;
    this._results = [];
    this._nextResultId = 1;
    this._open = null; // { roundNo, timerBetTime, timerStatus } of the last tick
    this._bets = new Map(); // roundNo → Map(account id → { stakeCents, … })
    this._history = new Map(); // account id → history rows, newest first
    this._ledger = new Map(); // roundNo → Map(account id → ledger entry), oldest round first
    this._forcedRefusal = forcedRefusal;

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
    if (!this._rules.isNumber(n)) throw new Error(`drawn number out of range: ${n}`);
    return n;
  }

  /** Round number bets are taken for now, or null outside the betting window. */
  bettingRound() {
    const t = this._open;
    if (!t || t.timerStatus !== BETTING || t.timerBetTime < this._rules.lastBettingSecond) return null;
    return t.roundNo;
  }

  /** Hundredths of a point staked in rounds that are not settled yet. */
  openStakeCents() {
    let sum = 0;
    for (const round of this._bets.values()) for (const b of round.values()) sum += b.stakeCents;
    return sum;
  }

  /**
   * Takes `stakeCents` from the player for their list in round `open`, giving
   * back the stake of a list it replaces, and keeps `list` (with its stake).
   * Returns { replaced }, or { refused: message } when the wallet is short or
   * a test switch refuses the submission; nothing changes then.
   */
  _stake(account, open, stakeCents, list) {
    const previous = this._bets.get(open)?.get(account.id);
    const available = this.accounts.walletCents(account) + (previous ? previous.stakeCents : 0);
    if (available < stakeCents) return { refused: MSG.short };
    const forced = this._forcedRefusal(this.name);
    if (forced) {
      this._log(`${this.name} game ${open}: ${account.username} refused by a test switch: ${forced}`);
      return { refused: forced };
    }
    let round = this._bets.get(open);
    if (!round) this._bets.set(open, (round = new Map()));
    if (previous) this.accounts.credit(account, previous.stakeCents);
    this.accounts.debit(account, stakeCents);
    round.set(account.id, { ...list, stakeCents });
    const entry = this._ledgerEntry(open, account.id);
    entry.accepted += 1;
    entry.stakeCents = stakeCents;
    entry.bets = list.entries.map((e) => ({ ...e }));
    this._log(`${this.name} game ${open}: ${account.username} ${previous ? 'replaced bets' : 'bet'} ${stakeCents / 100}`);
    return { replaced: Boolean(previous) };
  }

  /** The ledger entry of a player in a round, made when first needed. */
  _ledgerEntry(roundNo, id) {
    let round = this._ledger.get(roundNo);
    if (!round) {
      this._ledger.set(roundNo, (round = new Map()));
      for (const r of this._ledger.keys()) {
        if (this._ledger.size <= LEDGER_ROUNDS) break;
        this._ledger.delete(r);
      }
    }
    let entry = round.get(id);
    if (!entry) round.set(id, (entry = { accepted: 0, stakeCents: 0, bets: [], number: null, winCents: null, paidCents: 0, refunded: false }));
    return entry;
  }

  /** Notes the outcome of a settled list: the number drawn and what it won. */
  _ledgerSettled(roundNo, id, number, winCents) {
    const entry = this._ledgerEntry(roundNo, id);
    entry.number = number;
    entry.winCents = winCents;
  }

  /** Notes points paid into the wallet for a player's list of a round. */
  _ledgerPaid(roundNo, id, cents) {
    this._ledgerEntry(roundNo, id).paidCents += cents;
  }

  /**
   * A player's accepted bets, round by round (oldest first): how many
   * submissions were accepted, the stake and list in force, the number drawn
   * and the win (null until settled), and the points paid into the wallet
   * for that round so far (the win, or the stake when the round could not be
   * settled and the stake went back).
   */
  ledgerOf(account) {
    const rounds = [];
    for (const [roundNo, round] of this._ledger) {
      const e = round.get(account.id);
      if (!e) continue;
      rounds.push({
        games_no: roundNo,
        accepted: e.accepted,
        stake: fromCents(e.stakeCents),
        bets: e.bets.map((b) => ({ ...b })),
        number: e.number,
        win: e.winCents === null ? null : fromCents(e.winCents),
        paid: fromCents(e.paidCents),
        refunded: e.refunded,
      });
    }
    return rounds;
  }

  /**
   * Removes round `roundNo`'s lists and returns them (a Map of account id →
   * list); lists of earlier rounds, which can no longer be settled, go back to
   * their players.
   */
  _takeRound(roundNo) {
    const round = this._bets.get(roundNo) || new Map();
    for (const [r, stale] of this._bets) {
      if (r < roundNo) {
        for (const [id, b] of stale) {
          this.accounts.credit(this.accounts.byId(id), b.stakeCents);
          this._ledgerPaid(r, id, b.stakeCents);
          this._ledgerEntry(r, id).refunded = true;
        }
      }
      if (r <= roundNo) this._bets.delete(r);
    }
    return round;
  }

  /** Puts a player's rows of a settled round at the top of their history. */
  _addHistory(id, rows) {
    const list = this._history.get(id) || [];
    list.unshift(...rows);
    this._history.set(id, list.slice(0, HISTORY_KEPT));
  }

  _historyOf(account, limit) {
    return (this._history.get(account.id) || []).slice(0, limit).map((e) => ({ ...e }));
  }
}

/**
 * A game whose positions each cover some numbers. rules, beside RoundGame's:
 * checkEntries(bets) → { entries } or { error }, returnCents(code, amount,
 * number) (total returned, stake included, 0 for a loss), colourClass(n),
 * index(n) (the result's place in the wheel table), numberText(n) (as the
 * answers carry it), resultsShown, historyRow(row, roundNo) (adds a game's own
 * fields to a history row).
 */
class BoardGame extends RoundGame {
  constructor(engine, accounts, options, rules) {
    super(engine, accounts, options, rules);
    this._wins = new Map(); // account id → { roundNo, cents } of the player's last settled round
  }

  _record(roundNo, number, when) {
    const r = this._rules;
    this._results.push({
      id: this._nextResultId++,
      games_no: roundNo,
      number: r.numberText(number),
      index: r.index(number),
      status: r.colourClass(number),
      time: when.toISOString(),
    });
    if (this._results.length > RESULTS_KEPT) this._results.shift();
  }

  /** POST <game>_bet: { user_id, games_no, bets: [{ game_id, amount }] }. */
  placeBets(body) {
    const { user_id: userId, games_no: rawGamesNo, bets } = body || {};
    const account = this.accounts.byId(userId);
    if (!account) return { success: false, message: MSG.userNotFound };
    if (account.status !== ACTIVE) return { success: false, message: MSG.blocked };
    const checked = this._rules.checkEntries(bets);
    if (checked.error) return { success: false, message: checked.error };
    const gamesNo = parseGamesNo(rawGamesNo);
    if (gamesNo === null) return { success: false, message: MSG.badGamesNo };
    const open = this.bettingRound();
    if (open === null) return { success: false, message: MSG.closed };
    if (gamesNo !== open) return { success: false, message: `Wrong game number ${gamesNo}: bets are open for game ${open}` };

    const stakeCents = checked.entries.reduce((s, e) => s + e.amount * 100, 0);
    const staked = this._stake(account, open, stakeCents, { entries: checked.entries });
    if (staked.refused) return { success: false, message: staked.refused };
    return {
      success: true,
      message: staked.replaced ? MSG.replaced : MSG.placed,
      games_no: open,
      total_amount: stakeCents / 100,
      wallet: account.wallet,
    };
  }

  /** Draws round `roundNo`'s number, records it and pays its bets. */
  settle(roundNo) {
    const r = this._rules;
    const number = this._drawChecked();
    this._record(roundNo, number, this._now());
    this._log(`${this.name} game ${roundNo}: number ${r.numberText(number)}`);
    for (const [id, { entries }] of this._takeRound(roundNo)) {
      const account = this.accounts.byId(id);
      let wonCents = 0;
      const rows = entries.map((e) => {
        const cents = r.returnCents(e.game_id, e.amount, number);
        wonCents += cents;
        return r.historyRow({ games_no: roundNo, win_number: r.numberText(number), game_id: e.game_id, amount: e.amount, win_amount: fromCents(cents) });
      });
      if (wonCents > 0) this.accounts.credit(account, wonCents);
      this._ledgerSettled(roundNo, id, r.numberText(number), wonCents);
      this._ledgerPaid(roundNo, id, wonCents);
      this._wins.set(id, { roundNo, cents: wonCents });
      this._addHistory(id, rows);
      this._log(`${this.name} game ${roundNo}: ${account.username} won ${wonCents / 100}`);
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
      data: this._results.slice(-this._rules.resultsShown).map((e) => ({ ...e })),
    };
  }

  /** GET <game>_bet_history?limit=&user_id=: the player's settled bets, newest first. */
  betHistory(userId, rawLimit) {
    const account = this.accounts.byId(userId);
    if (!account) return { success: false, message: MSG.userNotFound };
    const data = this._historyOf(account, parseLimit(rawLimit));
    return { success: true, message: MSG.history, result_count: data.length, data };
  }
}

module.exports = { RoundGame, BoardGame, MSG, checkBoardEntries, parseGamesNo, parseLimit, HISTORY_MAX };
