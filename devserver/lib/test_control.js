'use strict';

// Test switches: a small control interface under /__test/ with which an
// end-to-end test makes the running server misbehave on purpose (refuse the
// next bet, answer late, drop the live channel, stop answering) and reads
// the server's own record of a player's bets.
//
// It exists only when the server is started with --test-control, and then
// answers loopback callers only: a demo run never exposes it. Its own
// requests are never delayed or held, so a test can always clear what it set.

const { readJsonObject, sendJson, HttpError } = require('./http');
const { ShapeError, checkQuery, TEXT } = require('./validate');
const { MSG } = require('./round_game');
const { fromCents } = require('./money');

const PREFIX = '/__test/';
const FAULTS_PATH = '/__test/faults';
const RECORD_PATH = '/__test/record';

const BET_GAMES = Object.freeze(['divi36', 'zevar36', 'roulette', 'zozerozid']);
const LIVE_GAMES = Object.freeze(['divi36', 'zevar36', 'zozerozid']);
// The refusals a switch can force, with the message the server itself gives
// for that reason.
const REASONS = Object.freeze({ 'insufficient balance': MSG.short, 'betting closed': MSG.closed });

const MAX_DELAY_MS = 600_000;
const MAX_OUTAGE_SECONDS = 3600;
const MAX_COUNT = 1_000_000;

/** Whether a request URL is one of the control interface's (or would be). */
function isTestPath(url) {
  const path = (url || '').split('?')[0];
  return path === PREFIX.slice(0, -1) || path.startsWith(PREFIX);
}

function isLoopback(address) {
  if (typeof address !== 'string') return false;
  const v4 = address.startsWith('::ffff:') ? address.slice(7) : address;
  return address === '::1' || /^127\.\d{1,3}\.\d{1,3}\.\d{1,3}$/.test(v4);
}

/** The answer to /__test/ requests of a server started without the flag. */
function refuseTestControl(res) {
  sendJson(res, 403, { success: false, message: 'Test switches are off: start the server with --test-control' });
}

// --- Checking a switch request. Every member is optional; the types are exact.

const fail = (message) => {
  throw new ShapeError(message);
};

function checkObject(v, name, allowed) {
  if (v === null || typeof v !== 'object' || Array.isArray(v)) fail(`"${name}" must be an object or null`);
  for (const key of Object.keys(v)) if (!allowed.includes(key)) fail(`unexpected member "${name}.${key}"`);
}

function checkInteger(v, name, min, max) {
  if (typeof v !== 'number' || !Number.isSafeInteger(v) || v < min || v > max) fail(`"${name}" must be an integer from ${min} to ${max}`);
}

function checkOneOf(v, name, values) {
  if (typeof v !== 'string' || !values.includes(v)) fail(`"${name}" must be one of ${values.map((x) => `"${x}"`).join(', ')}`);
}

/** Reads a POST /__test/faults body into a list of changes, or throws ShapeError. */
function parseFaults(body) {
  const known = ['clear', 'refuse_bets', 'delay', 'live_outage', 'unresponsive', 'live_kick', 'tick_stall'];
  for (const key of Object.keys(body)) if (!known.includes(key)) fail(`unexpected member "${key}"`);
  if (Object.keys(body).length === 0) fail('name at least one switch');
  const out = {};

  if (Object.hasOwn(body, 'clear')) {
    if (body.clear !== true) fail('"clear" must be true');
    out.clear = true;
  }

  if (Object.hasOwn(body, 'refuse_bets')) {
    const v = body.refuse_bets;
    if (v === null) out.refuseBets = null;
    else {
      checkObject(v, 'refuse_bets', ['reason', 'game', 'count']);
      if (!Object.hasOwn(v, 'reason')) fail('"refuse_bets.reason" is missing');
      checkOneOf(v.reason, 'refuse_bets.reason', Object.keys(REASONS));
      const game = v.game ?? 'any';
      checkOneOf(game, 'refuse_bets.game', [...BET_GAMES, 'any']);
      const count = v.count ?? 1;
      checkInteger(count, 'refuse_bets.count', 1, MAX_COUNT);
      out.refuseBets = { reason: v.reason, game, count };
    }
  }

  if (Object.hasOwn(body, 'delay')) {
    const v = body.delay;
    if (v === null) out.delay = null;
    else {
      checkObject(v, 'delay', ['ms', 'count', 'prefix']);
      if (!Object.hasOwn(v, 'ms')) fail('"delay.ms" is missing');
      checkInteger(v.ms, 'delay.ms', 0, MAX_DELAY_MS);
      const count = v.count ?? null;
      if (count !== null) checkInteger(count, 'delay.count', 1, MAX_COUNT);
      const prefix = v.prefix ?? '/api/';
      if (typeof prefix !== 'string' || !prefix.startsWith('/') || prefix.startsWith(PREFIX)) {
        fail('"delay.prefix" must be a path starting with "/" (not under /__test/)');
      }
      out.delay = { ms: v.ms, count, prefix };
    }
  }

  if (Object.hasOwn(body, 'live_outage')) {
    const v = body.live_outage;
    if (v === null) out.liveOutage = null;
    else {
      checkObject(v, 'live_outage', ['seconds', 'ticks', 'game', 'at']);
      const hasSeconds = Object.hasOwn(v, 'seconds');
      if (hasSeconds === Object.hasOwn(v, 'ticks')) fail('"live_outage" needs exactly one of "seconds" and "ticks"');
      if (hasSeconds && (typeof v.seconds !== 'number' || !Number.isFinite(v.seconds) || v.seconds <= 0 || v.seconds > MAX_OUTAGE_SECONDS)) {
        fail(`"live_outage.seconds" must be a number above 0 and at most ${MAX_OUTAGE_SECONDS}`);
      }
      if (!hasSeconds) checkInteger(v.ticks, 'live_outage.ticks', 1, MAX_COUNT);
      const game = v.game ?? null;
      if (game !== null) checkOneOf(game, 'live_outage.game', LIVE_GAMES);
      let at = null;
      if (Object.hasOwn(v, 'at') && v.at !== null) {
        checkObject(v.at, 'live_outage.at', ['timerBetTime', 'timerStatus']);
        checkInteger(v.at.timerBetTime, 'live_outage.at.timerBetTime', 0, MAX_COUNT);
        checkInteger(v.at.timerStatus, 'live_outage.at.timerStatus', 0, MAX_COUNT);
        at = { timerBetTime: v.at.timerBetTime, timerStatus: v.at.timerStatus };
      }
      if ((at || !hasSeconds) && game === null) fail('"live_outage.game" names the game whose ticks "at" and "ticks" refer to');
      out.liveOutage = { seconds: hasSeconds ? v.seconds : null, ticks: hasSeconds ? null : v.ticks, game, at };
    }
  }

  if (Object.hasOwn(body, 'unresponsive')) {
    if (typeof body.unresponsive !== 'boolean') fail('"unresponsive" must be true or false');
    out.unresponsive = body.unresponsive;
  }

  if (Object.hasOwn(body, 'live_kick')) {
    if (body.live_kick !== true) fail('"live_kick" must be true');
    out.liveKick = true;
  }

  if (Object.hasOwn(body, 'tick_stall')) {
    const v = body.tick_stall;
    if (v === null) out.tickStall = null;
    else {
      checkObject(v, 'tick_stall', ['seconds']);
      if (typeof v.seconds !== 'number' || !Number.isFinite(v.seconds) || v.seconds <= 0 || v.seconds > MAX_OUTAGE_SECONDS) {
        fail(`"tick_stall.seconds" must be a number above 0 and at most ${MAX_OUTAGE_SECONDS}`);
      }
      out.tickStall = { seconds: v.seconds };
    }
  }
  return out;
}

/**
 * The switches and their effects. The server consults it at four points:
 * `forcedRefusal` (a game about to accept a submission), `answerDelay` (a
 * REST request arriving), `hold` (any request, before it is handled) and
 * `allowLive` (a live-channel handshake); `attach` wires it to Socket.IO and
 * the round engines.
 */
class TestSwitches {
  constructor({ log = () => {} } = {}) {
    this._log = log;
    this._refusals = []; // { reason, game, count }, first match used first
    this._delays = []; // { ms, prefix, count (null: until cleared) }
    this._delayed = new Set(); // answers waiting: { timer, resolve }
    this._outage = null; // { seconds, ticks, game, at, active, timer, ticksLeft }
    this._unresponsive = false;
    this._heldRequests = new Set(); // responses never to be answered
    this._heldHandshakes = new Set(); // live handshakes never to be answered
    this._stall = null; // { until, timer }: ticks are held back, connections stay up
    this._io = null;
  }

  attach({ io, engines }) {
    this._io = io;
    for (const engine of engines) {
      // Ahead of the broadcast, so that the tick an outage starts at is
      // already missed by the clients.
      engine.prependListener('tick', (tick) => this._onTick(engine.game, tick));
    }
    // A connection that slipped through while the channel is down is cut.
    io.on('connection', (socket) => {
      if (this._liveDown()) socket.conn.close();
    });
  }

  // --- Refusing bets

  /** The refusal message for the next submission to `game`, or null. */
  forcedRefusal(game) {
    const i = this._refusals.findIndex((r) => r.game === 'any' || r.game === game);
    if (i < 0) return null;
    const rule = this._refusals[i];
    rule.count -= 1;
    if (rule.count === 0) this._refusals.splice(i, 1);
    return REASONS[rule.reason];
  }

  // --- Slow answers

  /** A promise the answer to a request for `path` waits for, or null. */
  answerDelay(path) {
    const i = this._delays.findIndex((d) => path.startsWith(d.prefix));
    if (i < 0) return null;
    const rule = this._delays[i];
    if (rule.count !== null) {
      rule.count -= 1;
      if (rule.count === 0) this._delays.splice(i, 1);
    }
    return new Promise((resolve) => {
      const waiting = {
        resolve,
        timer: setTimeout(() => {
          this._delayed.delete(waiting);
          resolve();
        }, rule.ms),
      };
      this._delayed.add(waiting);
    });
  }

  _releaseDelayed() {
    for (const w of this._delayed) {
      clearTimeout(w.timer);
      w.resolve();
    }
    this._delayed.clear();
  }

  // --- Not answering at all

  /** Holds a request without answer while the server plays dead; true when held. */
  hold(req, res) {
    if (!this._unresponsive) return false;
    req.resume(); // read and drop the body, so the request is complete
    this._heldRequests.add(res);
    res.once('close', () => this._heldRequests.delete(res));
    return true;
  }

  // --- The live channel

  /**
   * Whether the ticks of the round engines go out now. A stalled server keeps
   * its live connections (and their heartbeat) but sends no ticks: the
   * clients' channel looks open while their timers stop.
   */
  passTick() {
    return this._stall === null;
  }

  _endStall() {
    if (!this._stall) return;
    clearTimeout(this._stall.timer);
    this._stall = null;
    this._log('test switch: ticks go out again');
  }

  /**
   * Ends every live connection from the server's side, with a Socket.IO
   * disconnect packet: the clients' own reconnection does not try again after
   * it, and new connections are accepted at once.
   */
  _kickLive() {
    if (!this._io) return 0;
    const count = this._io.of('/').sockets.size;
    this._io.disconnectSockets(true);
    return count;
  }

  _liveDown() {
    return this._unresponsive || Boolean(this._outage && this._outage.active);
  }

  /** Engine.IO's check of a new live connection. */
  allowLive(req, callback) {
    if (this._unresponsive) {
      const held = { callback };
      this._heldHandshakes.add(held);
      req.socket.once('close', () => this._heldHandshakes.delete(held));
      return;
    }
    if (this._liveDown()) callback('The live channel is down (test switch)', false);
    else callback(null, true);
  }

  /**
   * Closes every live connection at the transport, without a Socket.IO
   * disconnect packet: the clients see a lost connection and reconnect by
   * themselves, as they would after a network failure.
   */
  _dropLive() {
    if (!this._io) return 0;
    const clients = Object.values(this._io.engine.clients);
    for (const c of clients) c.close();
    return clients.length;
  }

  _startOutage() {
    const o = this._outage;
    o.active = true;
    const dropped = this._dropLive();
    this._log(`test switch: live channel down (${o.seconds !== null ? `${o.seconds} s` : `${o.ticks} ${o.game} ticks`}), ${dropped} connection(s) dropped`);
    if (o.seconds !== null) o.timer = setTimeout(() => this._endOutage(), o.seconds * 1000);
  }

  _endOutage() {
    if (!this._outage) return;
    clearTimeout(this._outage.timer);
    const wasActive = this._outage.active;
    this._outage = null;
    if (wasActive) this._log('test switch: live channel up again');
  }

  _onTick(game, tick) {
    const o = this._outage;
    if (!o || o.game !== game) return;
    if (!o.active) {
      if (tick.timerBetTime === o.at.timerBetTime && tick.timerStatus === o.at.timerStatus) {
        this._startOutage();
        // This tick is the first one missed.
        if (o.ticks !== null) o.ticksLeft = o.ticks - 1;
      }
      return;
    }
    if (o.ticks === null) return;
    if (o.ticksLeft === 0) this._endOutage();
    else o.ticksLeft -= 1;
  }

  // --- Setting and clearing

  clearAll() {
    this._refusals = [];
    this._delays = [];
    this._releaseDelayed();
    this._endOutage();
    this._endStall();
    this._setUnresponsive(false);
  }

  _setUnresponsive(on) {
    if (on === this._unresponsive) return;
    this._unresponsive = on;
    if (on) {
      const dropped = this._dropLive();
      this._log(`test switch: not answering; ${dropped} live connection(s) dropped`);
      return;
    }
    // What was held is cut off unanswered, as a server that went away would
    // leave it; the clients' next attempts are answered.
    for (const res of this._heldRequests) res.destroy();
    this._heldRequests.clear();
    for (const { callback } of this._heldHandshakes) callback('The server was not answering (test switch)', false);
    this._heldHandshakes.clear();
    this._log('test switch: answering again');
  }

  /** Applies a checked POST /__test/faults body. */
  apply(changes) {
    if (changes.clear) {
      this.clearAll();
      this._log('test switch: all cleared');
    }
    if (changes.refuseBets === null) this._refusals = [];
    else if (changes.refuseBets) {
      this._refusals.push({ ...changes.refuseBets });
      const r = changes.refuseBets;
      this._log(`test switch: refuse the next ${r.count} submission(s) to ${r.game}: ${r.reason}`);
    }
    if (changes.delay === null) {
      this._delays = [];
      this._releaseDelayed();
    } else if (changes.delay) {
      this._delays.push({ ...changes.delay });
      const d = changes.delay;
      this._log(`test switch: answer ${d.count === null ? 'every call' : `the next ${d.count} call(s)`} to ${d.prefix} after ${d.ms} ms`);
    }
    if (changes.liveOutage !== undefined) {
      this._endOutage();
      if (changes.liveOutage) {
        this._outage = { ...changes.liveOutage, active: false, timer: null, ticksLeft: changes.liveOutage.ticks };
        if (!this._outage.at) this._startOutage();
        else this._log(`test switch: live channel goes down at ${this._outage.game} tick ${this._outage.at.timerBetTime}/${this._outage.at.timerStatus}`);
      }
    }
    if (changes.unresponsive !== undefined) this._setUnresponsive(changes.unresponsive);
    if (changes.tickStall !== undefined) {
      this._endStall();
      if (changes.tickStall) {
        const { seconds } = changes.tickStall;
        this._stall = { until: Date.now() + seconds * 1000, timer: setTimeout(() => this._endStall(), seconds * 1000) };
        this._log(`test switch: no ticks for ${seconds} s; live connections stay up`);
      }
    }
    if (changes.liveKick) {
      const kicked = this._kickLive();
      this._log(`test switch: ${kicked} live connection(s) ended by the server`);
    }
  }

  /** The switches in force, as GET /__test/faults shows them. */
  state() {
    const o = this._outage;
    return {
      refuse_bets: this._refusals.map((r) => ({ ...r })),
      delay: this._delays.map((d) => ({ ...d })),
      live_outage: o && {
        state: o.active ? 'active' : 'scheduled',
        game: o.game,
        at: o.at,
        seconds: o.seconds,
        ticks: o.ticks,
      },
      live_down: this._liveDown(),
      tick_stall: this._stall && { seconds_left: Math.max(0, (this._stall.until - Date.now()) / 1000) },
      unresponsive: this._unresponsive,
      held: { requests: this._heldRequests.size, live_handshakes: this._heldHandshakes.size, delayed_answers: this._delayed.size },
    };
  }

  /** Lets everything go, for shutting the server down. */
  close() {
    this.clearAll();
  }
}

/**
 * The request listener for /__test/ paths. games: { name → game } of the bet
 * games (their ledgers); startWallets: Map(account id → hundredths) at start.
 */
function createControlHandler({ switches, accounts, games, startWallets, log = () => {} }) {
  const record = (userId) => {
    const account = accounts.byId(userId);
    if (!account) return { success: false, message: MSG.userNotFound };
    const perGame = {};
    let stake = 0;
    let paid = 0;
    for (const [name, game] of Object.entries(games)) {
      const rounds = game.ledgerOf(account);
      for (const r of rounds) {
        stake += Math.round(r.stake * 100);
        paid += Math.round(r.paid * 100);
      }
      perGame[name] = rounds;
    }
    return {
      success: true,
      user_id: String(account.id),
      username: account.username,
      start_wallet: fromCents(startWallets.get(account.id) ?? 0),
      wallet: account.wallet,
      totals: { stake: fromCents(stake), paid: fromCents(paid) },
      games: perGame,
    };
  };

  return async function handle(req, res) {
    const [path, search = ''] = (req.url || '/').split(/\?(.*)/s);
    try {
      if (!isLoopback(req.socket.remoteAddress)) throw new HttpError(403, 'Test switches answer loopback callers only');
      const route = { [FAULTS_PATH]: ['GET', 'POST'], [RECORD_PATH]: ['GET'] }[path];
      if (!route) throw new HttpError(404, 'Not found');
      if (!route.includes(req.method)) throw new HttpError(405, 'Method not allowed', { Allow: route.join(', ') });
      let answer;
      try {
        if (path === RECORD_PATH) {
          const query = new URLSearchParams(search);
          checkQuery(query, { user_id: TEXT });
          answer = record(query.get('user_id'));
        } else if (req.method === 'GET') {
          checkQuery(new URLSearchParams(search), {});
          answer = { success: true, switches: switches.state() };
        } else {
          const body = await readJsonObject(req);
          checkQuery(new URLSearchParams(search), {});
          switches.apply(parseFaults(body));
          answer = { success: true, message: 'Test switches set', switches: switches.state() };
        }
      } catch (err) {
        if (err instanceof ShapeError) throw new HttpError(400, err.message);
        throw err;
      }
      sendJson(res, 200, answer);
    } catch (err) {
      if (res.headersSent) return;
      if (!(err instanceof HttpError)) {
        log(`internal error on ${req.method} ${path}: ${err && err.stack ? err.stack : err}`);
        err = new HttpError(500, 'Internal server error');
      } else {
        log(`refused ${req.method} ${path}: ${err.status} ${err.message}`);
      }
      sendJson(res, err.status, { success: false, message: err.message }, { headers: err.headers });
    }
  };
}

module.exports = { TestSwitches, createControlHandler, refuseTestControl, isTestPath, isLoopback, parseFaults, REASONS, BET_GAMES, LIVE_GAMES };
