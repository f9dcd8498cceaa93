'use strict';

// Puts the pieces together: one HTTP server carrying both the REST interface
// (/api/...) and Socket.IO (/socket.io/), the accounts, the transfers, the
// round clock and the games that settle on it.

const http = require('node:http');
const path = require('node:path');
const { Server } = require('socket.io');
const { AccountStore } = require('./accounts');
const { createApiHandler, MAX_BODY_BYTES } = require('./http');
const { attachLive } = require('./live');
const { createEngines, RoundClock } = require('./rounds');
const { TransferBook } = require('./transfers');
const { Timer36Game } = require('./timer36');
const { ZozErozidGame } = require('./zozerozid');
const { RouletteGame } = require('./roulette');
const { TestSwitches, createControlHandler, refuseTestControl, isTestPath } = require('./test_control');

const DEFAULT_SEED = path.join(__dirname, '..', 'data', 'seed.json');
const DEFAULT_TICK_MS = 1000;
// Timer 36 rounds settled before the server started, so that a client that
// joins at once already finds results and a game number.
const DEFAULT_PAST_ROUNDS = 12;
const TIMER36_GAMES = ['divi36', 'zevar36'];

/**
 * Creates a server that is not yet listening.
 * options: seed (object) or dataFile (path), tickMs, log; pastRounds (Timer 36
 * results made up at start); drawNumber (() → 0..36, replaces the random draw
 * of the Timer 36 games; for tests); drawRoulette (() → 0..37, 37 for "00",
 * replaces the roulette's random draw); noCharset (answer JSON without a charset
 * parameter, in ISO-8859-1; for trying a client's decoding of such answers);
 * drawZozNumber (() → 0..9, replaces Zoz Erozid's random draw; for tests);
 * testControl (serve the test switches under /__test/ to loopback callers;
 * without it those paths are refused).
 */
function createDevServer({
  seed,
  dataFile = DEFAULT_SEED,
  tickMs = DEFAULT_TICK_MS,
  log = () => {},
  pastRounds = DEFAULT_PAST_ROUNDS,
  drawNumber,
  drawRoulette,
  noCharset = false,
  drawZozNumber,
  testControl = false,
} = {}) {
  const seedData = seed || AccountStore.readSeed(dataFile);
  const accounts = new AccountStore(seedData);
  const startWallets = new Map(accounts.all().map((a) => [a.id, accounts.walletCents(a)]));
  const switches = testControl ? new TestSwitches({ log }) : null;
  const forcedRefusal = switches ? (game) => switches.forcedRefusal(game) : undefined;
  const transfers = new TransferBook(accounts, seedData.transfers || [], { log });
  const firstRounds = Object.fromEntries([...TIMER36_GAMES, 'zozerozid'].map((g) => [g, pastRounds + 1]));
  const engines = createEngines(undefined, { firstRounds });
  const clock = new RoundClock(Object.values(engines), tickMs);
  const timer36 = Object.fromEntries(
    TIMER36_GAMES.map((g) => [g, new Timer36Game(engines[g], accounts, { pastRounds, drawNumber, tickMs, log, forcedRefusal })]),
  );

  const zozerozid = new ZozErozidGame(engines.zozerozid, accounts, { pastRounds, drawNumber: drawZozNumber, tickMs, log, forcedRefusal });
  // The roulette runs on the Zevar 36 clock.
  const roulette = new RouletteGame(engines.zevar36, accounts, { pastRounds, drawNumber: drawRoulette, tickMs, log, forcedRefusal });

  const answerDelay = switches ? (path) => switches.answerDelay(path) : undefined;
  const api = createApiHandler({ accounts, transfers, timer36, zozerozid, roulette, log, noCharset, answerDelay });
  const control = switches
    ? createControlHandler({ switches, accounts, games: { ...timer36, roulette, zozerozid }, startWallets, log })
    : null;
  const server = http.createServer((req, res) => {
    // The control interface is never delayed or held, so that a test can
    // always clear what it switched on.
    let handler = api;
    if (isTestPath(req.url)) {
      if (!control) return refuseTestControl(res);
      handler = control;
    } else if (switches && switches.hold(req, res)) {
      return undefined;
    }
    return handler(req, res).catch((err) => {
      log(`unhandled request failure: ${err && err.stack ? err.stack : err}`);
      if (!res.headersSent) res.writeHead(500);
      res.end();
    });
  });
  // A request that never finishes its headers or body must not hold a socket
  // for ever.
  server.headersTimeout = 10_000;
  server.requestTimeout = 15_000;

  const io = new Server(server, {
    serveClient: false,
    maxHttpBufferSize: MAX_BODY_BYTES,
    ...(switches ? { allowRequest: (req, callback) => switches.allowLive(req, callback) } : {}),
  });
  attachLive(io, { accounts, engines: Object.values(engines), ...(switches ? { passTick: () => switches.passTick() } : {}), log });
  if (switches) switches.attach({ io, engines: Object.values(engines) });

  let closing = null;
  return {
    server,
    io,
    accounts,
    transfers,
    timer36,
    zozerozid,
    roulette,
    engines,
    clock,
    switches,

    /** Starts listening and ticking; resolves to the bound address. */
    listen(port = 7373, host = '127.0.0.1') {
      return new Promise((resolve, reject) => {
        const onError = (err) => reject(err);
        server.once('error', onError);
        server.listen(port, host, () => {
          server.off('error', onError);
          clock.start();
          resolve(server.address());
        });
      });
    },

    /** Stops ticking, drops every client and closes the port. */
    close() {
      if (!closing) {
        clock.stop();
        if (switches) switches.close();
        closing = new Promise((resolve) => {
          io.close(() => resolve());
          server.closeAllConnections();
        });
      }
      return closing;
    },
  };
}

module.exports = { createDevServer, DEFAULT_SEED, DEFAULT_TICK_MS };
