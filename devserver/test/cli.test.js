'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { spawn, spawnSync } = require('node:child_process');
const { once } = require('node:events');
const { connect, nextEvent, request, withTimeout } = require('./helpers');

const SERVER = path.join(__dirname, '..', 'server.js');

function waitForLine(child, re, ms = 5000) {
  return new Promise((resolve, reject) => {
    let out = '';
    const timer = setTimeout(() => reject(new Error(`no line matching ${re} in: ${out}`)), ms);
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(re);
      if (m) {
        clearTimeout(timer);
        resolve(m);
      }
    });
  });
}

for (const signal of ['SIGTERM', 'SIGINT']) {
  test(`the command line server prints its address, serves, and exits cleanly on ${signal}`, async () => {
    const child = spawn(process.execPath, [SERVER, '--port', '0', '--tick-ms', '20'], { stdio: ['ignore', 'pipe', 'pipe'] });
    try {
      const [, url] = await waitForLine(child, /devserver listening on (http:\/\/127\.0\.0\.1:\d+)/);
      const profile = await (await request(`${url}/api/profile/1`)).json();
      assert.equal(profile.data.username, 'DEMO1');
      const socket = await connect(url);
      const tick = await nextEvent(socket, 'zor_divi36');
      assert.equal(typeof tick, 'string');
      const exited = once(child, 'exit');
      child.kill(signal);
      const [code] = await withTimeout(exited, `exit after ${signal}`);
      assert.equal(code, 0);
      socket.disconnect();
    } finally {
      if (child.exitCode === null) child.kill('SIGKILL');
    }
  });
}

test('bad command lines are refused with usage and exit code 2', () => {
  for (const args of [['--port', '70000'], ['--tick-ms', '0'], ['--bogus']]) {
    const r = spawnSync(process.execPath, [SERVER, ...args], { encoding: 'utf8', timeout: 5000 });
    assert.equal(r.status, 2, args.join(' '));
    assert.match(r.stderr, /usage:/);
  }
});

test('an unreadable seed file stops the server with exit code 1', () => {
  const r = spawnSync(process.execPath, [SERVER, '--port', '0', '--data', '/nonexistent/seed.json'], { encoding: 'utf8', timeout: 5000 });
  assert.equal(r.status, 1);
  assert.match(r.stderr, /seed/);
});

test('the charset switch comes from the command line or the environment', () => {
  const { parseCommandLine } = require('../server');
  assert.equal(parseCommandLine([], {}).noCharset, false);
  assert.equal(parseCommandLine(['--no-charset'], {}).noCharset, true);
  assert.equal(parseCommandLine([], { DEVSERVER_NO_CHARSET: '1' }).noCharset, true);
  assert.equal(parseCommandLine([], { DEVSERVER_NO_CHARSET: '0' }).noCharset, false);
});
