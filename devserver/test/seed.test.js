'use strict';

const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { AccountStore, SeedError } = require('../lib/accounts');
const { hashSecret, verifySecret } = require('../lib/secrets');
const { DEFAULT_SEED } = require('../lib/app');

const ROOT = path.join(__dirname, '..');

function stringsIn(value, out = []) {
  if (typeof value === 'string') out.push(value);
  else if (value && typeof value === 'object') Object.values(value).forEach((v) => stringsIn(v, out));
  return out;
}

test('the committed seed holds salted hashes, never the demo password or PIN', async () => {
  const text = fs.readFileSync(DEFAULT_SEED, 'utf8');
  assert.ok(!/demo123/i.test(text));
  const seed = JSON.parse(text);
  assert.ok(!stringsIn(seed).includes('1234'));

  const hashes = seed.accounts.flatMap((a) => [a.password_hash, a.pin_hash]);
  assert.equal(new Set(hashes).size, hashes.length, 'every secret has its own salt');

  const store = new AccountStore(seed);
  assert.deepEqual(
    seed.accounts.map((a) => [a.username, a.status, a.wallet]),
    [['DEMO1', 1, 5000], ['DEMO2', 1, 3000], ['BLOCKED1', 0, 1000], ['JÖRG', 1, 2500]],
  );
  for (const a of seed.accounts) {
    assert.equal(await verifySecret('demo123', a.password_hash), true, a.username);
    assert.equal(await store.verifyPin(a.id, '1234'), true, a.username);
    assert.equal(await store.verifyPin(a.id, '1235'), false, a.username);
  }
});

test('verifySecret is false, never a throw, for wrong input and malformed hashes', async () => {
  const good = await hashSecret('s3cret');
  assert.equal(await verifySecret('s3cret', good), true);
  const parts = good.split('$');
  const cases = [
    ['s3cret', 's3cret'],
    ['s3cret', ''],
    ['s3cret', null],
    ['s3cret', good.replace(/^scrypt/, 'md5')],
    ['s3cret', [...parts.slice(0, 1), '16385', ...parts.slice(2)].join('$')],
    ['s3cret', [...parts.slice(0, 1), String(1 << 24), ...parts.slice(2)].join('$')],
    ['s3cret', parts.slice(0, 5).join('$')],
    [12345, good],
    [undefined, good],
  ];
  for (const [secret, stored] of cases) {
    assert.equal(await verifySecret(secret, stored), false, `${secret} vs ${stored}`);
  }
});

test('seeds with plain or broken secrets are refused at start', () => {
  const base = { id: 1, username: 'A', status: 1, wallet: 1, password_hash: 'scrypt$16384$8$1$AAAAAAAAAAAAAAAAAAAAAA==$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=' };
  for (const bad of [
    { ...base, password_hash: 'demo123' },
    { ...base, pin_hash: '1234' },
    { ...base, wallet: '5000' },
    { ...base, id: '1' },
  ]) {
    assert.throws(() => new AccountStore({ accounts: [bad] }), SeedError, JSON.stringify(bad));
  }
  assert.throws(() => new AccountStore({ accounts: [base, { ...base, username: 'a', id: 2 }] }), /duplicate username/);
  assert.throws(() => new AccountStore({}), SeedError);
});

test('make-seed regenerates a working seed from plain values and chosen secrets', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'devseed-'));
  try {
    const out = path.join(dir, 'seed.json');
    execFileSync(process.execPath, [path.join(ROOT, 'tools', 'make-seed.js'), '--out', out, '--password', 'Other-pass', '--pin', '9876'], { stdio: 'pipe' });
    const text = fs.readFileSync(out, 'utf8');
    assert.ok(!text.includes('Other-pass') && !stringsIn(JSON.parse(text)).includes('9876'));
    const store = AccountStore.fromFile(out);
    assert.equal((await store.login({ username: 'DEMO2', password: 'Other-pass', device_id: 'd' })).success, true);
    assert.equal((await store.login({ username: 'DEMO2', password: 'demo123', device_id: 'd' })).success, false);
    assert.equal(await store.verifyPin(2, '9876'), true);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
