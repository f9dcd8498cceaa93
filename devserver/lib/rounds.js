'use strict';

// Round timing for the live games. Each game runs endless rounds; a round is
// a list of phases, and each phase counts its seconds down one per tick. The
// clients act on exact (timerBetTime, timerStatus) pairs, so every value of
// every phase is emitted, none skipped.
//
// The engine knows nothing of sockets or bets: it emits events that other
// modules hook into (the live channel broadcasts 'tick'; bet and result
// bookkeeping can listen to 'roundStart', 'phaseStart' and 'roundEnd').

const { EventEmitter } = require('node:events');

const BETTING = 1;
const RESULT = 2;

// Phases of one round per game, in order. `from` and `to` are inclusive.
const GAMES = Object.freeze({
  divi36: Object.freeze({
    event: 'zor_divi36',
    phases: Object.freeze([
      { status: BETTING, from: 40, to: 1 },
      { status: RESULT, from: 8, to: 0 },
    ]),
  }),
  // Roulette runs on the Zevar 36 timer: both listen to this one event.
  zevar36: Object.freeze({
    event: 'zor_zevar36',
    phases: Object.freeze([
      { status: BETTING, from: 52, to: 1 },
      { status: RESULT, from: 10, to: 0 },
    ]),
  }),
  zozerozid: Object.freeze({
    event: 'zor_zozerozid',
    phases: Object.freeze([
      { status: BETTING, from: 60, to: 1 },
      { status: RESULT, from: 10, to: 1 },
    ]),
  }),
});

function checkPhases(name, phases) {
  if (!Array.isArray(phases) || phases.length === 0) throw new Error(`${name}: no phases`);
  for (const ph of phases) {
    if (!Number.isInteger(ph.status) || !Number.isInteger(ph.from) || !Number.isInteger(ph.to) || ph.to < 0 || ph.from < ph.to) {
      throw new Error(`${name}: bad phase ${JSON.stringify(ph)}`);
    }
  }
}

/**
 * One game's endless sequence of rounds.
 *
 * Events, in the order they fire within one step():
 *   'roundStart' { game, roundNo }              before the first tick of a round
 *   'phaseStart' { game, roundNo, status }      before the first tick of a phase
 *   'tick'       { game, event, roundNo, timerBetTime, timerStatus }
 *   'roundEnd'   { game, roundNo }              after the last tick of a round
 */
class RoundEngine extends EventEmitter {
  constructor(game, config, { firstRound = 1 } = {}) {
    super();
    checkPhases(game, config.phases);
    if (!Number.isSafeInteger(firstRound) || firstRound < 1) throw new Error('firstRound must be a positive integer');
    this.game = game;
    this.event = config.event;
    this.phases = config.phases;
    this._roundNo = firstRound;
    this._phase = 0;
    this._value = this.phases[0].from;
    this._last = null;
  }

  /** Number of the round in play (the round whose ticks are being sent). */
  get roundNo() {
    return this._roundNo;
  }

  /** The last tick sent, or null before the first step. */
  get lastTick() {
    return this._last;
  }

  /** Ticks in one full round. */
  get roundLength() {
    return this.phases.reduce((n, ph) => n + ph.from - ph.to + 1, 0);
  }

  /** Emits the next tick and advances; returns the tick emitted. */
  step() {
    const phase = this.phases[this._phase];
    const roundNo = this._roundNo;
    if (this._value === phase.from) {
      if (this._phase === 0) this.emit('roundStart', { game: this.game, roundNo });
      this.emit('phaseStart', { game: this.game, roundNo, status: phase.status });
    }
    const tick = { timerBetTime: this._value, timerStatus: phase.status };
    this._last = tick;
    this.emit('tick', { game: this.game, event: this.event, roundNo, ...tick });

    if (this._value > phase.to) {
      this._value -= 1;
    } else if (this._phase + 1 < this.phases.length) {
      this._phase += 1;
      this._value = this.phases[this._phase].from;
    } else {
      this._phase = 0;
      this._value = this.phases[0].from;
      this._roundNo += 1;
      this.emit('roundEnd', { game: this.game, roundNo });
    }
    return tick;
  }
}

/**
 * Steps every engine once per tick period. The schedule is kept against the
 * start time, so ticks do not drift with timer lateness; after a long stall
 * (a suspended process) it resumes from now instead of firing a burst of
 * catch-up ticks.
 */
class RoundClock {
  constructor(engines, tickMs) {
    if (!Number.isInteger(tickMs) || tickMs < 1) throw new Error('tickMs must be a positive integer');
    this.engines = engines;
    this.tickMs = tickMs;
    this._timer = null;
  }

  get running() {
    return this._timer !== null;
  }

  start() {
    if (this._timer) return;
    this._next = Date.now();
    this._fire();
  }

  stop() {
    if (this._timer) clearTimeout(this._timer);
    this._timer = null;
  }

  _fire() {
    for (const engine of this.engines) engine.step();
    const now = Date.now();
    this._next += this.tickMs;
    if (now - this._next > this.tickMs) this._next = now + this.tickMs;
    this._timer = setTimeout(() => this._fire(), Math.max(0, this._next - now));
  }
}

/**
 * One engine per game. options.firstRound numbers every game's first round;
 * options.firstRounds ({ game: n }) overrides it per game.
 */
function createEngines(games = GAMES, { firstRound = 1, firstRounds = {} } = {}) {
  return Object.fromEntries(
    Object.entries(games).map(([name, cfg]) => [name, new RoundEngine(name, cfg, { firstRound: firstRounds[name] ?? firstRound })]),
  );
}

module.exports = { GAMES, BETTING, RESULT, RoundEngine, RoundClock, createEngines };
