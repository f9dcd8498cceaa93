'use strict';

const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const http = require('node:http');
const { startServer, request, postJson, login, withTimeout } = require('./helpers');

let srv;
before(async () => {
  srv = await startServer();
});
after(() => srv.close());

describe('POST /api/login', () => {
  test('accepts the demo account, in any letter case, and binds the device', async () => {
    assert.deepEqual(await login(srv.base, 'DEMO1', 'demo123', 'dev-A'), {
      success: true,
      id: 1,
      device_id: 'dev-A',
      message: 'Login successful',
    });
    const again = await login(srv.base, 'demo2', 'demo123', 'dev-B');
    assert.equal(again.success, true);
    assert.equal(again.id, 2);
    assert.equal(srv.app.accounts.byId(2).device_id, 'dev-B');
  });

  test('refuses wrong credentials with one message and leaves the binding alone', async () => {
    await login(srv.base, 'DEMO2', 'demo123', 'dev-keep');
    for (const [username, password] of [
      ['DEMO2', 'demo124'],
      ['DEMO2', 'DEMO123'],
      ['NOBODY', 'demo123'],
    ]) {
      const r = await postJson(srv.base, '/api/login', { username, password, device_id: 'dev-evil' });
      assert.equal(r.status, 200);
      assert.deepEqual(JSON.parse(r.text), { success: false, message: 'Invalid username or password' }, username + '/' + password);
    }
    assert.equal(srv.app.accounts.byId(2).device_id, 'dev-keep');
  });

  test('empty fields are refused with 200 and a message the client shows', async () => {
    const cases = [
      [{ username: '', password: 'demo123', device_id: 'd' }, 'Username is required'],
      [{ username: 'DEMO1', password: '', device_id: 'd' }, 'Password is required'],
      [{ username: 'DEMO1', password: 'demo123', device_id: '  ' }, 'Device id is required'],
      [{ username: 'DEMO1', password: 'demo123', device_id: 'x'.repeat(300) }, 'Device id is too long'],
    ];
    for (const [body, message] of cases) {
      const r = await postJson(srv.base, '/api/login', body);
      assert.equal(r.status, 200, JSON.stringify(body));
      assert.deepEqual(JSON.parse(r.text), { success: false, message }, JSON.stringify(body));
    }
  });

  test('a body that is not a JSON object in UTF-8 is a 400 with a JSON message', async () => {
    const bodies = ['{"username":', 'username=DEMO1', '', '[1,2]', 'null', '"DEMO1"', Buffer.from('{"username":"J\xd6RG"}', 'latin1')];
    for (const body of bodies) {
      const r = await postJson(srv.base, '/api/login', body);
      assert.equal(r.status, 400, String(body));
      assert.match(r.type, /^application\/json/);
      assert.match(JSON.parse(r.text).message, /Request body/);
    }
  });

  test('a body over 64 KiB is refused with 413, declared or streamed', async () => {
    const big = JSON.stringify({ username: 'DEMO1', password: 'x'.repeat(70 * 1024), device_id: 'd' });
    assert.equal((await postJson(srv.base, '/api/login', big)).status, 413);

    // Chunked upload without a Content-Length: the cap must hold while reading.
    const status = await withTimeout(new Promise((resolve, reject) => {
      const req = http.request(srv.base + '/api/login', { method: 'POST' }, (res) => {
        res.resume();
        resolve(res.statusCode);
      });
      req.on('error', reject);
      for (let i = 0; i < 10; i++) req.write('x'.repeat(10 * 1024));
      req.end();
    }), 'answer to a streamed body');
    assert.equal(status, 413);

    // The server is still fine afterwards.
    assert.equal((await login(srv.base, 'DEMO1', 'demo123', 'dev-A')).success, true);
  });
});

describe('GET /api/profile/<id>', () => {
  test('answers the profile record the client reads', async () => {
    const res = await request(`${srv.base}/api/profile/1`);
    assert.equal(res.status, 200);
    const body = await res.json();
    assert.equal(body.success, true);
    assert.deepEqual(Object.keys(body.data), [
      'id', 'username', 'name', 'mobile', 'email', 'email_verified_at', 'parent_id',
      'role_id', 'revenue', 'status', 'created_at', 'updated_at', 'wallet',
    ]);
    assert.equal(body.data.id, 1);
    assert.equal(body.data.username, 'DEMO1');
    assert.equal(body.data.status, 1);
    assert.equal(body.data.wallet, 5000);
    assert.ok(!('password_hash' in body.data) && !('pin_hash' in body.data) && !('device_id' in body.data));
  });

  test('a blocked account can log in and its profile reports status 0 with a message', async () => {
    const r = await login(srv.base, 'BLOCKED1', 'demo123', 'dev-C');
    assert.equal(r.success, true);
    const body = await (await request(`${srv.base}/api/profile/${r.id}`)).json();
    assert.equal(body.success, true);
    assert.equal(body.data.status, 0);
    assert.equal(body.data.username, 'BLOCKED1');
    assert.match(body.message, /blocked/i);
  });

  test('unknown or malformed ids are "User not found"', async () => {
    for (const id of ['99', 'abc', '1.0', '-1', '%201', '99999999999999999999']) {
      const res = await request(`${srv.base}/api/profile/${id}`);
      assert.equal(res.status, 200, id);
      assert.deepEqual(await res.json(), { success: false, message: 'User not found' }, id);
    }
  });
});

test('unknown paths are 404 and wrong methods 405, both with a small JSON body', async () => {
  for (const [method, path, status] of [
    ['GET', '/', 404],
    ['GET', '/api/nothing', 404],
    ['POST', '/api/profile/1/extra', 404],
    // Only the paths the client uses: no trailing-slash or empty-id variants.
    ['POST', '/api/login/', 404],
    ['GET', '/api/profile/1/', 404],
    ['GET', '/api/profile/', 404],
    ['GET', '/api/senderTransferList/?user_id=1', 404],
    ['POST', '/api/divi_36_bet/', 404],
    ['GET', '/api/login', 405],
    ['POST', '/api/profile/1', 405],
  ]) {
    const res = await request(srv.base + path, { method, body: method === 'POST' ? '{}' : undefined });
    assert.equal(res.status, status, `${method} ${path}`);
    const body = await res.json();
    assert.equal(body.success, false);
    assert.equal(typeof body.message, 'string');
  }
});
