'use strict';

// Shared fixtures: a real devserver on a loopback port and real Socket.IO
// clients (the reference client) talking to it.

const { once } = require('node:events');
const { io: connectClient } = require('socket.io-client');
const { createDevServer } = require('../lib/app');

async function startServer({ tickMs = 1000, ...options } = {}) {
  const app = createDevServer({ tickMs, ...options });
  const { port } = await app.listen(0, '127.0.0.1');
  const base = `http://127.0.0.1:${port}`;
  return { app, base, close: () => app.close() };
}

async function connect(base) {
  const socket = connectClient(base, { transports: ['websocket'], forceNew: true, reconnection: false });
  await once(socket, 'connect');
  return socket;
}

/** Resolves with the next payload of `event`, or rejects after `ms`. */
function nextEvent(socket, event, ms = 3000) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      socket.off(event, onEvent);
      reject(new Error(`no "${event}" within ${ms} ms`));
    }, ms);
    const onEvent = (payload) => {
      clearTimeout(timer);
      resolve(payload);
    };
    socket.once(event, onEvent);
  });
}

async function postJson(base, path, body, headers = {}) {
  const res = await fetch(base + path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json; charset=UTF-8', ...headers },
    body: typeof body === 'string' ? body : JSON.stringify(body),
  });
  return { status: res.status, type: res.headers.get('content-type'), text: await res.text() };
}

async function login(base, username, password, deviceId) {
  const r = await postJson(base, '/api/login', { username, password, device_id: deviceId });
  return JSON.parse(r.text);
}

module.exports = { startServer, connect, nextEvent, postJson, login };
