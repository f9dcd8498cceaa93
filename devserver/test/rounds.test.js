'use strict';

const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { RoundEngine } = require('../lib/rounds');
const { startServer, connect } = require('./helpers');

function range(from, to, status) {
  const out = [];
  for (let v = from; v >= to; v--) out.push({ timerBetTime: v, timerStatus: status });
  return out;
}

// One full round per event, exactly as the clients' phase tables expect it.
const ROUNDS = {
  zor_divi36: [...range(40, 1, 1), ...range(8, 0, 2)],
  zor_zevar36: [...range(52, 1, 1), ...range(10, 0, 2)],
  zor_zozerozid: [...range(60, 1, 1), ...range(10, 1, 2)],
};

describe('live timer broadcast', () => {
  let srv;
  before(async () => {
    srv = await startServer({ tickMs: 20 });
  });
  after(() => srv.close());

  test('each event carries JSON text ticks through one full round, then starts the next', async () => {
    const socket = await connect(srv.base);
    const raw = Object.fromEntries(Object.keys(ROUNDS).map((e) => [e, []]));
    const isStart = (event, payload) => {
      const t = JSON.parse(payload);
      return t.timerBetTime === ROUNDS[event][0].timerBetTime && t.timerStatus === 1;
    };
    try {
      // Collect until every event has shown two round starts.
      await new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error('no full round of every event in time')), 10000);
        const complete = () => Object.entries(raw).every(([e, list]) => list.filter((p) => isStart(e, p)).length >= 2);
        for (const event of Object.keys(ROUNDS)) {
          socket.on(event, (payload) => {
            raw[event].push(payload);
            if (complete()) {
              clearTimeout(timer);
              resolve();
            }
          });
        }
      });
    } finally {
      socket.disconnect();
    }
    for (const [event, expected] of Object.entries(ROUNDS)) {
      const list = raw[event];
      assert.ok(list.every((p) => typeof p === 'string'), `${event} payloads must be JSON text`);
      const first = list.findIndex((p) => isStart(event, p));
      const round = list.slice(first, first + expected.length + 1).map((p) => JSON.parse(p));
      assert.deepEqual(round, [...expected, expected[0]], event);
    }
  });

  test('every connected socket gets the same ticks', async () => {
    const [a, b] = await Promise.all([connect(srv.base), connect(srv.base)]);
    const got = { a: [], b: [] };
    try {
      a.on('zor_zevar36', (p) => got.a.push(p));
      b.on('zor_zevar36', (p) => got.b.push(p));
      await new Promise((r) => setTimeout(r, 300));
    } finally {
      a.disconnect();
      b.disconnect();
    }
    // Both listen from the same moment; only the tick in flight may differ.
    const n = Math.min(got.a.length, got.b.length) - 1;
    assert.ok(n > 5, `only ${n} common ticks`);
    assert.deepEqual(got.a.slice(0, n), got.b.slice(0, n));
  });
});

describe('RoundEngine', () => {
  test('announces rounds and phases around their ticks and numbers rounds in sequence', () => {
    const engine = new RoundEngine('g', {
      event: 'e',
      phases: [
        { status: 1, from: 2, to: 1 },
        { status: 2, from: 1, to: 0 },
      ],
    }, { firstRound: 7 });
    const log = [];
    engine.on('roundStart', ({ roundNo }) => log.push(`start ${roundNo}`));
    engine.on('phaseStart', ({ roundNo, status }) => log.push(`phase ${roundNo}/${status}`));
    engine.on('tick', ({ roundNo, timerBetTime, timerStatus }) => log.push(`tick ${roundNo} ${timerBetTime}/${timerStatus}`));
    engine.on('roundEnd', ({ roundNo }) => log.push(`end ${roundNo}`));
    assert.equal(engine.roundLength, 4);
    for (let i = 0; i < 5; i++) engine.step();
    assert.deepEqual(log, [
      'start 7', 'phase 7/1', 'tick 7 2/1', 'tick 7 1/1',
      'phase 7/2', 'tick 7 1/2', 'tick 7 0/2', 'end 7',
      'start 8', 'phase 8/1', 'tick 8 2/1',
    ]);
    assert.equal(engine.roundNo, 8);
    assert.deepEqual(engine.lastTick, { timerBetTime: 2, timerStatus: 1 });
  });

  test('rejects phase tables that cannot count down', () => {
    for (const phases of [[], [{ status: 1, from: 1, to: 2 }], [{ status: 1, from: 3, to: -1 }], [{ status: 1.5, from: 3, to: 0 }]]) {
      assert.throws(() => new RoundEngine('g', { event: 'e', phases }), JSON.stringify(phases));
    }
  });
});
