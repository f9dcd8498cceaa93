'use strict';

// Zoz Erozid: ten numbers (0 to 9) on a twenty-sector wheel. Bets are taken
// while the round is in its betting phase; the winning number is drawn and
// every bet list of the round settled the moment the result phase starts. A
// win is not paid into the wallet at once: it waits until the player takes it
// (`takeamount`). A win still waiting when the next round settles is paid in
// then, so nothing the player won is ever lost.

const crypto = require('node:crypto');
const { ACTIVE } = require('./accounts');
const { RoundGame, MSG: ROUND_MSG, HISTORY_MAX } = require('./round_game');
const { formatCents } = require('./money');

const NUMBERS = 10;
const SECTORS = 20;
// A winning number returns its stake nine times over (stake included).
const RETURN_FACTOR = 9;
// The client submits at the tick 5/1; one tick of grace covers a request
// still on its way. From 3/1 on the wheel is about to spin.
const LAST_BETTING_SECOND = 4;
const MAX_ENTRIES = 50;
const MAX_PER_NUMBER = 100000;
const RESULTS_SHOWN = 10;
const RESULTS_KEPT = 100;
// The operator's id of this game, as its result records carry it.
const GAME_ID = 3;

const OK = 200;
const REFUSED = 400;
const FORBIDDEN = 403;
const NOT_FOUND = 404;

const MSG = Object.freeze({
  placed: ROUND_MSG.placed,
  replaced: ROUND_MSG.replaced,
  userNotFound: ROUND_MSG.userNotFound,
  blocked: ROUND_MSG.blocked,
  noBets: ROUND_MSG.noBets,
  tooManyBets: ROUND_MSG.tooManyBets,
  badAmount: ROUND_MSG.badAmount,
  closed: ROUND_MSG.closed,
  short: ROUND_MSG.short,
  taken: 'Amount added successfully',
  nothingToTake: 'Nothing to take',
  noWin: 'No win to take',
  tooMuch: 'Amount is more than the win',
  results: 'Last result fetched successfully',
  history: ROUND_MSG.history,
});

/** The wheel sector that shows a number: sector k shows k mod 10, so either of two. */
function sectorFor(number, pick = () => crypto.randomInt(0, 2)) {
  return number + NUMBERS * pick();
}

/** Checks a bet list: { entries, perNumber } or { error }. */
function checkEntries(bets) {
  if (!Array.isArray(bets) || bets.length === 0) return { error: MSG.noBets };
  if (bets.length > MAX_ENTRIES) return { error: MSG.tooManyBets };
  const perNumber = new Map();
  for (const { game_id: n, amount } of bets) {
    if (!Number.isInteger(n) || n < 0 || n >= NUMBERS) return { error: `Unknown number ${n}` };
    if (!Number.isSafeInteger(amount) || amount <= 0) return { error: MSG.badAmount };
    perNumber.set(n, (perNumber.get(n) || 0) + amount);
  }
  for (const [n, total] of perNumber) {
    if (total > MAX_PER_NUMBER) return { error: `Bet exceeds max limit of ${MAX_PER_NUMBER} on number ${n}` };
  }
  return { entries: bets.map(({ game_id, amount }) => ({ game_id, amount })), perNumber };
}

/**
 * The game on its round engine.
 * options: pastRounds (results made up for the rounds before the engine's
 * first round), drawNumber (() → 0..9; random by default; tests force it),
 * tickMs (to date the made-up rounds), now, log.
 */
class ZozErozidGame extends RoundGame {
  constructor(engine, accounts, options = {}) {
    super(engine, accounts, options, {
      name: 'zozerozid',
      draw: () => crypto.randomInt(0, NUMBERS),
      isNumber: (n) => Number.isInteger(n) && n >= 0 && n < NUMBERS,
      lastBettingSecond: LAST_BETTING_SECOND,
    });
    this._pending = new Map(); // account id → { roundNo, points } of a win not yet taken
  }

  _record(roundNo, number, when) {
    const index = sectorFor(number);
    if (index % NUMBERS !== number || index >= SECTORS) throw new Error(`sector ${index} does not show ${number}`);
    this._results.unshift({
      id: this._nextResultId++,
      game_id: GAME_ID,
      games_no: roundNo,
      number,
      status: 1,
      time: when.toISOString(),
      index,
    });
    if (this._results.length > RESULTS_KEPT) this._results.pop();
  }

  _player(userId) {
    const account = this.accounts.byId(userId);
    if (!account) return { refusal: { status: NOT_FOUND, message: MSG.userNotFound } };
    if (account.status !== ACTIVE) return { refusal: { status: FORBIDDEN, message: MSG.blocked } };
    return { account };
  }

  /** Points of wins that wait to be taken (all players). */
  pendingPoints() {
    let sum = 0;
    for (const p of this._pending.values()) sum += p.points;
    return sum;
  }

  /**
   * POST zoz_erozid_bet: { user_id, bets: [{ game_id, amount }] }. One list per
   * player and round: a list sent again in the same round replaces the earlier
   * one (its stake goes back, the new one is taken) and is settled once.
   */
  placeBets({ user_id: userId, bets }) {
    const { account, refusal } = this._player(userId);
    if (refusal) return refusal;
    const checked = checkEntries(bets);
    if (checked.error) return { status: REFUSED, message: checked.error };
    const open = this.bettingRound();
    if (open === null) return { status: REFUSED, message: MSG.closed };
    const stakeCents = checked.entries.reduce((s, e) => s + e.amount * 100, 0);
    const staked = this._stake(account, open, stakeCents, { entries: checked.entries, perNumber: checked.perNumber });
    if (staked.refused) return { status: REFUSED, message: staked.refused };
    return { status: OK, message: staked.replaced ? MSG.replaced : MSG.placed, games_no: open, total_amount: stakeCents / 100, wallet: account.wallet };
  }

  /** Draws round `roundNo`'s number, records it and settles its bets. */
  settle(roundNo) {
    const number = this._drawChecked();
    this._record(roundNo, number, this._now());
    this._log(`zozerozid game ${roundNo}: number ${number} (sector ${this._results[0].index})`);
    // Wins of earlier rounds that were never taken are paid in now.
    for (const [id, p] of this._pending) {
      if (p.roundNo < roundNo) {
        const account = this.accounts.byId(id);
        this.accounts.credit(account, p.points * 100);
        this._ledgerPaid(p.roundNo, id, p.points * 100);
        this._pending.delete(id);
        this._log(`zozerozid game ${p.roundNo}: untaken win of ${p.points} paid to ${account.username}`);
      }
    }
    for (const [id, { stakeCents, perNumber }] of this._takeRound(roundNo)) {
      const points = (perNumber.get(number) || 0) * RETURN_FACTOR;
      if (points > 0) this._pending.set(id, { roundNo, points });
      this._ledgerSettled(roundNo, id, number, points * 100);
      this._addHistory(id, [{ games_no: roundNo, win_number: number, amount: stakeCents / 100, win_amount: formatCents(points * 100) }]);
      this._log(`zozerozid game ${roundNo}: ${this.accounts.byId(id).username} won ${points}`);
    }
    return number;
  }

  /**
   * POST takeamount: { user_id, amount }. Credits up to the win that waits,
   * once; a second take, a take of nothing or of more than is owed is refused
   * and changes nothing.
   */
  takeAmount({ user_id: userId, amount }) {
    const { account, refusal } = this._player(userId);
    if (refusal) return refusal;
    if (amount <= 0) return { status: REFUSED, message: MSG.nothingToTake };
    const pending = this._pending.get(account.id);
    if (!pending) return { status: REFUSED, message: MSG.noWin };
    if (amount > pending.points) return { status: REFUSED, message: MSG.tooMuch };
    this.accounts.credit(account, amount * 100);
    this._ledgerPaid(pending.roundNo, account.id, amount * 100);
    pending.points -= amount;
    if (pending.points === 0) this._pending.delete(account.id);
    this._log(`zozerozid game ${pending.roundNo}: ${account.username} took ${amount}`);
    return { status: OK, message: MSG.taken, amount, wallet: account.wallet };
  }

  /** GET fun_last_result?user_id=: the last results, newest first, and the win that waits. */
  lastResult(userId) {
    const { account, refusal } = this._player(userId);
    if (refusal) return refusal;
    const latest = this._results[0];
    const pending = this._pending.get(account.id);
    const answer = { message: MSG.results, status: OK };
    if (latest) {
      answer.last_game_no = latest.games_no;
      answer.last_win_amount = pending && pending.roundNo === latest.games_no ? pending.points : 0;
      answer.win_number = latest.number;
      answer.game_status = 1;
    }
    answer.data = this._results.slice(0, RESULTS_SHOWN).map((r) => ({ ...r }));
    return answer;
  }

  /** GET fun_bet_history?user_id=&limit=: the player's settled rounds, newest first. */
  betHistory(userId, rawLimit) {
    const { account, refusal } = this._player(userId);
    if (refusal) return refusal;
    const limit = Math.min(Math.max(Number(rawLimit), 1), HISTORY_MAX);
    const data = this._historyOf(account, limit);
    return { message: MSG.history, status: OK, result_count: data.length, data };
  }
}

module.exports = { ZozErozidGame, MSG, NUMBERS, SECTORS, RETURN_FACTOR, LAST_BETTING_SECOND, sectorFor, checkEntries };
