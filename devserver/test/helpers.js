'use strict';

// Shared fixtures: a real devserver on a loopback port and real Socket.IO
// clients (the reference client) talking to it.
//
// Every wait here is bounded, so that a server that stops answering makes a
// test fail with a message instead of hanging the run.

const { io: connectClient } = require('socket.io-client');
const { createDevServer } = require('../lib/app');

// Generous for loopback on a busy machine, short enough to fail fast.
const WAIT_MS = 5000;

/** Resolves as `promise` does, or rejects with "<what> within <ms> ms". */
function withTimeout(promise, what, ms = WAIT_MS) {
  let timer;
  const expired = new Promise((resolve, reject) => {
    timer = setTimeout(() => reject(new Error(`no ${what} within ${ms} ms`)), ms);
  });
  return Promise.race([promise, expired]).finally(() => clearTimeout(timer));
}

async function startServer({ tickMs = 1000, ...options } = {}) {
  const app = createDevServer({ tickMs, ...options });
  const { port } = await withTimeout(app.listen(0, '127.0.0.1'), 'listening port');
  const base = `http://127.0.0.1:${port}`;
  return { app, base, close: () => withTimeout(app.close(), 'server shutdown') };
}

async function connect(base, ms = WAIT_MS) {
  const socket = connectClient(base, { transports: ['websocket'], forceNew: true, reconnection: false, timeout: ms });
  try {
    await withTimeout(
      new Promise((resolve, reject) => {
        socket.once('connect', resolve);
        socket.once('connect_error', reject);
      }),
      `Socket.IO connection to ${base}`,
      ms,
    );
  } catch (err) {
    socket.close();
    throw err;
  }
  return socket;
}

/**
 * Resolves with the next payload of `event` for which `accept` holds, or
 * rejects after `ms`.
 */
function nextEvent(socket, event, ms = 3000, accept = () => true) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      socket.off(event, onEvent);
      reject(new Error(`no "${event}" within ${ms} ms`));
    }, ms);
    function onEvent(payload) {
      if (!accept(payload)) return;
      clearTimeout(timer);
      socket.off(event, onEvent);
      resolve(payload);
    }
    socket.on(event, onEvent);
  });
}

/** fetch() that gives up after `ms`. */
function request(url, init = {}, ms = WAIT_MS) {
  return fetch(url, { signal: AbortSignal.timeout(ms), ...init });
}

async function getJson(base, path) {
  const res = await request(base + path);
  return { status: res.status, type: res.headers.get('content-type'), text: await res.text() };
}

async function postJson(base, path, body, headers = {}) {
  const res = await request(base + path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json; charset=UTF-8', ...headers },
    body: typeof body === 'string' || Buffer.isBuffer(body) ? body : JSON.stringify(body),
  });
  return { status: res.status, type: res.headers.get('content-type'), text: await res.text() };
}

async function login(base, username, password, deviceId) {
  const r = await postJson(base, '/api/login', { username, password, device_id: deviceId });
  return JSON.parse(r.text);
}

/** Steps a round engine (its clock stopped) until it has sent the tick bet/status. */
function stepTo(engine, bet, status) {
  for (let i = 0; i < 200; i++) {
    const t = engine.lastTick;
    if (t && t.timerBetTime === bet && t.timerStatus === status) return;
    engine.step();
  }
  throw new Error(`no tick ${bet}/${status}`);
}

/** Calls /api/<p> and returns { http, body } (the answer parsed as JSON). */
async function callApi(base, method, p, body) {
  const res =
    method === 'POST'
      ? await request(`${base}/api/${p}`, { method, headers: { 'Content-Type': 'application/json; charset=UTF-8' }, body: JSON.stringify(body) })
      : await request(`${base}/api/${p}`);
  const text = await res.text();
  return { http: res.status, body: JSON.parse(text), text };
}

module.exports = { WAIT_MS, withTimeout, startServer, connect, nextEvent, request, getJson, postJson, login, stepTo, callApi };
