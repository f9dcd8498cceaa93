#!/usr/bin/env node
'use strict';

// A hostile operator server for the host tests: the demo server's own code, in this process,
// with one misbehaviour in front of it chosen by --mode. Every request the mode leaves alone
// (login, the lists, the tables) reaches the real demo handlers, so the client gets as far as
// the lobby and meets the hostile answer where a real server could send it.
//   node hostile_server.js --mode MODE [--port P]
// Modes:
//   depth          the profile answer is an array nested 70,000 deep
//   size           the profile answer is 50 MB of valid JSON, sent as fast as it is taken
//   long-name      the profile's user name is 1.5 million characters (inside the size bound,
//                  so it reaches the widgets)
//   bidi-name      the profile's user name is full of bidirectional and other invisible controls
//   redirect       the profile answer redirects to another port, whose answer the client must
//                  never take
//   redirect-loop  the profile answer redirects to itself, for ever
//   tick-flood     the roulette's live event comes 2,000 times a second, with seconds in and
//                  out of range, and now and then a tick text that is not JSON or nests deep
//   none           the demo server as it is

const http = require('node:http');
const path = require('node:path');
const { parseArgs } = require('node:util');

const devserver = path.join(__dirname, '..', '..', 'devserver');
const { createDevServer } = require(path.join(devserver, 'lib', 'app'));

const MODES = ['depth', 'size', 'long-name', 'bidi-name', 'redirect', 'redirect-loop', 'tick-flood', 'none'];
const PROFILE = /^\/api\/profile\/([^/?]+)/;

const { values } = parseArgs({
  options: { mode: { type: 'string' }, port: { type: 'string', default: '0' } },
  strict: true,
});
if (!MODES.includes(values.mode)) {
  console.error(`--mode must be one of ${MODES.join(', ')}`);
  process.exit(2);
}
const mode = values.mode;
const log = (line) => console.log(`${new Date().toISOString()} ${line}`);

const dev = createDevServer({ log });

function sendJsonText(res, text) {
  res.writeHead(200, { 'Content-Type': 'application/json; charset=utf-8', 'Content-Length': Buffer.byteLength(text) });
  res.end(text);
}

function profileOf(url) {
  const id = decodeURIComponent(url.match(PROFILE)[1]);
  return dev.accounts.profile(id);
}

// 50 MB in 1 MB pieces, each written once the one before has drained, so this process holds one
// piece however slowly (or not at all) the client reads; a client that hangs up ends it.
function sendHuge(res, total) {
  const head = '{"success":true,"message":"ok","data":{"username":"';
  const tail = '"}}';
  const piece = 'x'.repeat(1 << 20);
  res.writeHead(200, { 'Content-Type': 'application/json; charset=utf-8', 'Content-Length': head.length + total + tail.length });
  res.write(head);
  let sent = 0;
  const more = () => {
    while (sent < total && !res.destroyed) {
      const n = Math.min(piece.length, total - sent);
      sent += n;
      if (!res.write(n === piece.length ? piece : piece.slice(0, n))) {
        res.once('drain', more);
        return;
      }
    }
    if (!res.destroyed) res.end(tail);
  };
  res.on('close', () => log(`huge answer: client left after ${sent} bytes`));
  more();
}

// The other port of the redirect: an answer that would show an unmistakable balance if the client
// followed the redirect there.
let elsewherePort = 0;
const elsewhere = http.createServer((req, res) => {
  log(`elsewhere: ${req.method} ${req.url}`);
  sendJsonText(res, JSON.stringify({ success: true, message: 'ok', data: { id: 1, username: 'ELSEWHERE', wallet: 777777, status: 1 } }));
});

function hostile(req, res) {
  const url = req.url || '/';
  if (!PROFILE.test(url) || req.method !== 'GET') return false;
  log(`hostile ${mode}: ${req.method} ${url}`);
  switch (mode) {
    case 'depth':
      sendJsonText(res, '['.repeat(70_000) + ']'.repeat(70_000));
      return true;
    case 'size':
      sendHuge(res, 50 * 1024 * 1024);
      return true;
    case 'long-name': {
      const answer = profileOf(url);
      answer.data.username = 'W'.repeat(1_500_000);
      sendJsonText(res, JSON.stringify(answer));
      return true;
    }
    case 'bidi-name': {
      const answer = profileOf(url);
      // Right-to-left override and isolates, zero-width joiners, a BOM and C0/C1 controls.
      answer.data.username = '\u202eDEMO\u2066\u2067\u200f\u200d\ufeff\u0007\u001b[31m\u0085\u202c'.repeat(3000);
      sendJsonText(res, JSON.stringify(answer));
      return true;
    }
    case 'redirect':
      res.writeHead(302, { Location: `http://127.0.0.1:${elsewherePort}${url}`, 'Content-Length': 0 });
      res.end();
      return true;
    case 'redirect-loop':
      res.writeHead(302, { Location: url, 'Content-Length': 0 });
      res.end();
      return true;
    default:
      return false;
  }
}

// socket.io put its own request listener on the server (it answers /socket.io/ and passes the
// rest on); the hostile answers go in front of all of them.
const inner = dev.server.listeners('request');
dev.server.removeAllListeners('request');
dev.server.on('request', (req, res) => {
  if (hostile(req, res)) return;
  for (const listener of inner) listener.call(dev.server, req, res);
});

function startFlood() {
  const event = dev.engines.zevar36.event;
  let status = 0;
  dev.engines.zevar36.on('tick', (tick) => { status = tick.timerStatus; });
  let n = 0;
  const deep = '['.repeat(5000) + ']'.repeat(5000);
  // Node's timers run at most about once a millisecond and late under load: each run sends what
  // the clock says is due at 2,000 a second, so the rate holds on a busy machine.
  const start = process.hrtime.bigint();
  setInterval(() => {
    const due = Number((process.hrtime.bigint() - start) / 500_000n);
    for (let i = 0; n < due && i < 100; i += 1) {
      n += 1;
      let text;
      if (n % 97 === 0) text = 'not json {{{';
      else if (n % 89 === 0) text = deep;
      else if (n % 10 === 0) text = JSON.stringify({ timerBetTime: 100_000 + n, timerStatus: status });
      else text = JSON.stringify({ timerBetTime: 59 - (n % 60), timerStatus: status });
      dev.io.emit(event, text);
    }
  }, 1);
  setInterval(() => log(`flood: ${n} ticks on ${event}`), 5000);
}

async function main() {
  await new Promise((resolve) => elsewhere.listen(0, '127.0.0.1', resolve));
  elsewherePort = elsewhere.address().port;
  const address = await dev.listen(Number(values.port), '127.0.0.1');
  if (mode === 'tick-flood') startFlood();
  log(`hostile mode ${mode}; listening on http://127.0.0.1:${address.port}`);
  const stop = () => {
    elsewhere.close();
    elsewhere.closeAllConnections();
    dev.close().then(() => process.exit(0));
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}

main().catch((err) => {
  console.error(err && err.stack ? err.stack : err);
  process.exit(1);
});
