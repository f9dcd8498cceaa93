'use strict';

const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { startServer, request, postJson } = require('./helpers');
const { hashSecret } = require('../lib/secrets');

async function post(base, path, body) {
  const r = await postJson(base, `/api/${path}`, body);
  assert.equal(r.status, 200, `${path} ${r.text}`);
  return JSON.parse(r.text);
}

async function get(base, path) {
  const res = await request(`${base}/api/${path}`);
  assert.equal(res.status, 200, path);
  return res.json();
}

/** Every wallet in hundredths, by user name. */
function wallets(app) {
  return Object.fromEntries(app.accounts.all().map((a) => [a.username, app.accounts.walletCents(a)]));
}

describe('point transfers with the demo seed', () => {
  let srv;
  before(async () => {
    srv = await startServer();
  });
  after(() => srv.close());

  test('the demo transfers are listed with the record members the client reads', async () => {
    const received = await get(srv.base, 'recieverTransferAmountList?user_id=1');
    assert.equal(received.status, true);
    assert.deepEqual(received.transfers, [
      { transfer_id: 2, amount: '75.50', status: 0, created_at: '2026-12-14T19:05:00.000Z', sender_username: 'DEMO2', receiver_username: 'DEMO1' },
      { transfer_id: 1, amount: '250.00', status: 0, created_at: '2026-12-14T18:20:00.000Z', sender_username: 'DEMO2', receiver_username: 'DEMO1' },
    ]);
    assert.deepEqual(Object.keys(received.transfers[0]), ['transfer_id', 'amount', 'status', 'created_at', 'sender_username', 'receiver_username']);

    const sent = await get(srv.base, 'senderTransferList?user_id=1');
    assert.equal(sent.status, true);
    assert.deepEqual(sent.transfers, [
      { transfer_id: 4, amount: '40.00', status: 2, receiver_username: 'DEMO2', created_at: '2026-12-13T10:15:00.000Z' },
      { transfer_id: 3, amount: '100.00', status: 0, receiver_username: 'DEMO2', created_at: '2026-12-14T20:40:00.000Z' },
    ]);
    assert.deepEqual(Object.keys(sent.transfers[0]), ['transfer_id', 'amount', 'status', 'receiver_username', 'created_at']);

    for (const path of ['recieverTransferAmountList?user_id=99', 'senderTransferList?user_id=abc', 'senderTransferList?user_id=']) {
      assert.deepEqual(await get(srv.base, path), { status: false, message: 'User not found' }, path);
    }
  });

  test('a transfer parks the points in a pending transfer; every refusal leaves all wallets alone', async () => {
    const ok = { user_id: '2', receiver_username: 'DEMO1', amount: '25.5', password: '1234' };
    const refusals = [
      [{ amount: 'ABC' }, 'Amount must be a number'],
      [{ amount: '' }, 'Amount is required'],
      [{ amount: '0' }, 'Amount must be greater than 0'],
      [{ amount: '0.00' }, 'Amount must be greater than 0'],
      [{ amount: '-5' }, 'Amount must be greater than 0'],
      [{ amount: '1E3' }, 'Amount must be a number'],
      [{ amount: '1.234' }, 'Amount may have at most two decimals'],
      [{ amount: '100000' }, 'Insufficient balance'],
      [{ password: '9999' }, 'Invalid PIN'],
      [{ password: '' }, 'PIN is required'],
      [{ receiver_username: 'NOBODY' }, 'Receiver not found'],
      [{ receiver_username: '' }, 'Receiver username is required'],
      [{ receiver_username: 'demo2' }, 'You cannot transfer points to yourself'],
      [{ receiver_username: 'BLOCKED1' }, 'Receiver account is blocked'],
      [{ user_id: '99' }, 'User not found'],
      [{ user_id: '3', receiver_username: 'DEMO1' }, 'Your account is blocked, please contact admin'],
    ];
    const before = wallets(srv.app);
    const pending = srv.app.transfers.pendingCents();
    for (const [change, message] of refusals) {
      const answer = await post(srv.base, 'transferAmount', { ...ok, ...change });
      assert.deepEqual(answer, { status: false, message }, JSON.stringify(change));
    }
    assert.deepEqual(wallets(srv.app), before);
    assert.equal(srv.app.transfers.pendingCents(), pending);

    const answer = await post(srv.base, 'transferAmount', ok);
    assert.equal(answer.status, true);
    assert.equal(answer.message, 'Points transferred successfully');
    assert.deepEqual(wallets(srv.app), { ...before, DEMO2: before.DEMO2 - 2550 });
    assert.equal(srv.app.transfers.pendingCents(), pending + 2550);
    const listed = (await get(srv.base, 'recieverTransferAmountList?user_id=1')).transfers[0];
    assert.equal(listed.transfer_id, answer.transfer_id);
    assert.equal(listed.amount, '25.50');
    assert.equal(listed.status, 0);
    assert.equal((await get(srv.base, 'senderTransferList?user_id=2')).transfers[0].transfer_id, answer.transfer_id);
  });

  test('accepting credits the receiver; rejecting and withdrawing give the points back to the sender', async () => {
    // A transfer of its own, so the test does not depend on the order of the others.
    const { transfer_id: fresh } = await post(srv.base, 'transferAmount', { user_id: '2', receiver_username: 'DEMO1', amount: '10', password: '1234' });
    const w0 = wallets(srv.app);

    // Someone else's transfers cannot be settled by this player.
    assert.deepEqual(await post(srv.base, 'recieve_reject_amount', { user_id: '2', transfer_ids: ['1'], action: 1 }), {
      status: false,
      message: 'None of the selected transfers is pending',
    });
    assert.deepEqual(await post(srv.base, 'cancelTransferBySender', { user_id: '1', transfer_ids: ['1'] }), {
      status: false,
      message: 'None of the selected transfers is pending',
    });
    assert.equal((await post(srv.base, 'recieve_reject_amount', { user_id: '1', transfer_ids: [], action: 1 })).message, 'Select at least one transfer');
    assert.deepEqual(wallets(srv.app), w0);

    // Accept 1 (250.00); the malformed id and the refused transfer 4 are skipped.
    const accepted = await post(srv.base, 'recieve_reject_amount', { user_id: '1', transfer_ids: ['1', 'x', '4'], action: 1 });
    assert.equal(accepted.status, true);
    assert.match(accepted.message, /^Points received successfully \(1 of 3 selected/);
    // Reject 2 (75.50) and the fresh one (10.00): both go back to DEMO2.
    const rejected = await post(srv.base, 'recieve_reject_amount', { user_id: '1', transfer_ids: ['2', String(fresh)], action: 0 });
    assert.deepEqual(rejected, { status: true, message: 'Transfer rejected successfully' });
    // DEMO1 withdraws 3 (100.00), which DEMO2 has not answered.
    assert.deepEqual(await post(srv.base, 'cancelTransferBySender', { user_id: '1', transfer_ids: ['3'] }), {
      status: true,
      message: 'Transfer cancelled successfully',
    });
    assert.deepEqual(wallets(srv.app), { ...w0, DEMO1: w0.DEMO1 + 25000 + 10000, DEMO2: w0.DEMO2 + 7550 + 1000 });

    // Settled transfers cannot be settled again.
    assert.equal((await post(srv.base, 'recieve_reject_amount', { user_id: '1', transfer_ids: ['1', '2'], action: 1 })).status, false);
    assert.equal((await post(srv.base, 'cancelTransferBySender', { user_id: '1', transfer_ids: ['3'] })).status, false);

    // The accepted one has left the lists; refused ones stay with a non-pending status.
    const received = (await get(srv.base, 'recieverTransferAmountList?user_id=1')).transfers;
    assert.ok(!received.some((t) => t.transfer_id === 1));
    assert.equal(received.find((t) => t.transfer_id === 2).status, 2);
    assert.equal((await get(srv.base, 'senderTransferList?user_id=1')).transfers.find((t) => t.transfer_id === 3).status, 3);
  });
});

// Small, fast PRNG so a failing sequence can be replayed from its seed.
function mulberry32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

test('no sequence of transfer calls creates or destroys points', async () => {
  // Cheap hashes: the point is the bookkeeping, not scrypt's cost.
  const cheap = { N: 1024, r: 8, p: 1 };
  const password = await hashSecret('pw', cheap);
  const account = async (id, username, wallet, status = 1) => ({
    id, username, status, wallet, password_hash: password, pin_hash: await hashSecret(`pin${id}`, cheap),
  });
  const seed = {
    accounts: [await account(1, 'ANA', 120.5), await account(2, 'BOB', 40), await account(3, 'CY', 0.07), await account(4, 'DEE', 500, 0)],
    transfers: [{ id: 1, sender_id: 2, receiver_id: 1, amount: '12.34', status: 0 }],
  };
  const srv = await startServer({ seed });
  try {
    const { app } = srv;
    const total = () => app.accounts.all().reduce((s, a) => s + app.accounts.walletCents(a), 0) + app.transfers.pendingCents();
    const start = total();
    const rnd = mulberry32(20261215);
    const pick = (list) => list[Math.floor(rnd() * list.length)];
    // Mostly well-formed calls between active players, with every kind of
    // bad input mixed in.
    const userIds = ['1', '2', '3', '1', '2', '3', '4', '99', 'x'];
    const names = ['ANA', 'bob', 'CY', 'ANA', 'BOB', 'cy', 'DEE', 'NOBODY', ''];
    const amountText = () => pick([
      () => (rnd() * 60).toFixed(2), () => String(Math.floor(rnd() * 30) + 1), () => '0.01', () => (rnd() * 9).toFixed(1),
      () => '0', () => '-3', () => 'ABC', () => '', () => '1.005', () => '99999999',
    ])();
    const ids = [1]; // transfer ids known so far
    const sideOf = { recieve_reject_amount: 'receiver_id', cancelTransferBySender: 'sender_id' };
    const settleCall = (path) => {
      const pending = ids.filter((id) => app.transfers.get(id).status === 0);
      const chosen = Array.from({ length: 1 + Math.floor(rnd() * 3) }, () => {
        const r = rnd();
        if (r < 0.6 && pending.length > 0) return String(pick(pending));
        return r < 0.9 ? String(pick(ids)) : pick(['x', '0', '9999']);
      });
      // Usually the player the first chosen transfer belongs to, sometimes anybody.
      const t = app.transfers.get(Number(chosen[0]));
      const userId = t && rnd() < 0.8 ? String(t[sideOf[path] === 'receiver_id' ? 'receiverId' : 'senderId']) : pick(userIds);
      const body = { user_id: userId, transfer_ids: chosen };
      if (path === 'recieve_reject_amount') body.action = pick([1, 0]);
      return [path, body];
    };
    const active = { 1: 'ANA', 2: 'BOB', 3: 'CY' };
    const send = () => {
      if (rnd() < 0.6) {
        // A well-formed transfer between two active players (it may still
        // find the wallet short).
        const from = pick(['1', '2', '3']);
        const to = pick(Object.keys(active).filter((k) => k !== from));
        return ['transferAmount', { user_id: from, receiver_username: active[to], amount: (rnd() * 40 + 0.01).toFixed(2), password: `pin${from}` }];
      }
      const id = pick(userIds);
      return ['transferAmount', { user_id: id, receiver_username: pick(names), amount: amountText(), password: rnd() < 0.85 ? `pin${id}` : 'PIN0' }];
    };
    const ops = [
      send,
      send,
      () => settleCall('recieve_reject_amount'),
      () => settleCall('cancelTransferBySender'),
    ];
    let succeeded = 0;
    for (let batch = 0; batch < 40; batch++) {
      // Several calls in flight at once, as from impatient double clicks.
      const calls = Array.from({ length: 4 }, () => pick(ops)());
      const answers = await Promise.all(calls.map(([path, body]) => post(srv.base, path, body)));
      for (const [i, a] of answers.entries()) {
        assert.equal(typeof a.status, 'boolean', JSON.stringify(calls[i]));
        assert.equal(typeof a.message, 'string');
        if (a.status) succeeded += 1;
        if (a.transfer_id) ids.push(a.transfer_id);
      }
      assert.equal(total(), start, `after batch ${batch}: ${JSON.stringify(calls)}`);
      for (const a of app.accounts.all()) assert.ok(app.accounts.walletCents(a) >= 0, `${a.username} overdrawn`);
    }
    // The sequence must have done real work, not just been refused throughout.
    assert.ok(succeeded > 20, `only ${succeeded} calls succeeded`);
  } finally {
    await srv.close();
  }
});
