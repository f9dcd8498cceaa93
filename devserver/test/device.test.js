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

test('unknown, null, malformed or never-logged-in users are answered with an object without device_id', async () => {
  for (const userId of [null, '999', 'abc', { id: 1 }, '2']) {
    const { answer } = await ask(userId);
    assert.deepEqual(answer, {}, JSON.stringify(userId));
  }
  // A payload that is no object at all is answered the same way.
  const s = await connect(srv.base);
  sockets.push(s);
  const answer = nextEvent(s, 'getDeviceId');
  s.emit('getDeviceId', 42);
  assert.deepEqual(await answer, {});
});

test('after a login the current binding is answered as an object, for text or numeric ids', async () => {
  await login(srv.base, 'DEMO1', 'demo123', 'machine-1');
  assert.deepEqual((await ask('1')).answer, { device_id: 'machine-1' });
  assert.deepEqual((await ask(1)).answer, { device_id: 'machine-1' });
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
