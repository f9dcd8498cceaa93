'use strict';

// Puts the pieces together: one HTTP server carrying both the REST interface
// (/api/...) and Socket.IO (/socket.io/), the accounts and the round clock.

const http = require('node:http');
const path = require('node:path');
const { Server } = require('socket.io');
const { AccountStore } = require('./accounts');
const { createApiHandler, MAX_BODY_BYTES } = require('./http');
const { attachLive } = require('./live');
const { createEngines, RoundClock } = require('./rounds');

const DEFAULT_SEED = path.join(__dirname, '..', 'data', 'seed.json');
const DEFAULT_TICK_MS = 1000;

/**
 * Creates a server that is not yet listening.
 * options: seed (object) or dataFile (path), tickMs, log.
 */
function createDevServer({ seed, dataFile = DEFAULT_SEED, tickMs = DEFAULT_TICK_MS, log = () => {} } = {}) {
  const accounts = seed ? new AccountStore(seed) : AccountStore.fromFile(dataFile);
  const engines = createEngines();
  const clock = new RoundClock(Object.values(engines), tickMs);

  const api = createApiHandler({ accounts, log });
  const server = http.createServer((req, res) => {
    api(req, res).catch((err) => {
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
  });
  attachLive(io, { accounts, engines: Object.values(engines), log });

  let closing = null;
  return {
    server,
    io,
    accounts,
    engines,
    clock,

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
