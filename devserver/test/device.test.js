'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, connect, nextEvent, login } = require('./helpers');

let srv;
const sockets = [];
before(async () => {
  srv = await startServer();
});
after(async () => {
  for (const s of sockets) s.disconnect();
  await srv.close();
});

async function ask(userId) {
  const s = await connect(srv.base);
  sockets.push(s);
  const answer = nextEvent(s, 'getDeviceId');
  s.emit('getDeviceId', { user_id: userId });
  return { socket: s, answer: await answer };
}

/** Resolves true if `event` arrives on the socket within `ms`. */
function arrives(socket, event, ms) {
  return nextEvent(socket, event, ms).then(() => true, () => false);
}

test('unknown, null or never-logged-in users are answered with an object without device_id', async () => {
  for (const userId of [null, '999', 'abc', '', '2']) {
    const { answer } = await ask(userId);
    assert.deepEqual(answer, {}, JSON.stringify(userId));
  }
});

test('after a login the current binding is answered as an object', async () => {
  await login(srv.base, 'DEMO1', 'demo123', 'machine-1');
  assert.deepEqual((await ask('1')).answer, { device_id: 'machine-1' });
});

test('a request of another shape is answered with a message naming it, and the socket keeps watching its account', async () => {
  const logged = [];
  const own = await startServer({ log: (line) => logged.push(line) });
  const s = await connect(own.base);
  try {
    await login(own.base, 'DEMO1', 'demo123', 'machine-1');
    const first = nextEvent(s, 'getDeviceId');
    s.emit('getDeviceId', { user_id: '1' });
    assert.deepEqual(await first, { device_id: 'machine-1' });

    // [arguments of the emit, what the answer's message names]
    const cases = [
      [[JSON.stringify({ user_id: '1' })], /payload must be an object/],
      [[{ user_id: 1 }], /"user_id" must be text/],
      [[{ user_id: { id: '2' } }], /"user_id" must be text/],
      [[{}], /"user_id" is missing/],
      [[{ user_id: '2', device_id: 'x' }], /unexpected member "device_id"/],
      [[[{ user_id: '2' }]], /payload must be an object/],
      [[{ user_id: '2' }, { user_id: '2' }], /takes one argument/],
    ];
    for (const [args, message] of cases) {
      const answer = nextEvent(s, 'getDeviceId');
      s.emit('getDeviceId', ...args);
      const got = await answer;
      assert.deepEqual(Object.keys(got), ['message'], JSON.stringify(args));
      assert.match(got.message, message, JSON.stringify(args));
    }
    assert.equal(logged.filter((l) => l.startsWith('refused getDeviceId')).length, cases.length);

    // Still watching account 1: its next login elsewhere reaches this socket.
    const push = nextEvent(s, 'getDeviceId');
    await login(own.base, 'DEMO1', 'demo123', 'machine-2');
    assert.deepEqual(await push, { device_id: 'machine-2' });
  } finally {
    s.disconnect();
    await own.close();
  }
});

test('a login from a new device is pushed live to every socket watching that account, and only to them', async () => {
  await login(srv.base, 'DEMO1', 'demo123', 'machine-1');
  await login(srv.base, 'DEMO2', 'demo123', 'machine-9');
  const w1 = await ask('1');
  const w2 = await ask('1');
  const other = await ask('2');
  const silent = await connect(srv.base);
  sockets.push(silent);

  const pushes = [w1, w2].map(({ socket }) => nextEvent(socket, 'getDeviceId'));
  const otherGotOne = arrives(other.socket, 'getDeviceId', 300);
  const silentGotOne = arrives(silent, 'getDeviceId', 300);
  await login(srv.base, 'DEMO1', 'demo123', 'machine-2');

  assert.deepEqual(await Promise.all(pushes), [{ device_id: 'machine-2' }, { device_id: 'machine-2' }]);
  assert.equal(await otherGotOne, false);
  assert.equal(await silentGotOne, false);

  // Logging in again on the device that already holds the account changes nothing.
  const noPush = arrives(w1.socket, 'getDeviceId', 300);
  await login(srv.base, 'DEMO1', 'demo123', 'machine-2');
  assert.equal(await noPush, false);
});

test('a socket watches only the account it asked about last', async () => {
  await login(srv.base, 'DEMO1', 'demo123', 'machine-1');
  const { socket } = await ask('1');
  const switched = nextEvent(socket, 'getDeviceId');
  socket.emit('getDeviceId', { user_id: '2' });
  await switched;

  const stale = arrives(socket, 'getDeviceId', 300);
  await login(srv.base, 'DEMO1', 'demo123', 'machine-3');
  assert.equal(await stale, false);
});
