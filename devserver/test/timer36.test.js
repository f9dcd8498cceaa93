'use strict';

const { test, describe, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { POSITIONS, SECTORS, WHEEL, entryReturnCents, colourClass } = require('../lib/timer36');
const { startServer, connect, nextEvent, request, postJson, stepTo, callApi } = require('./helpers');

const LAYOUTS = path.join(__dirname, '..', '..', 'tools', 'asset_layouts.json');

const sorted = (list) => [...list].sort((a, b) => a - b);

describe('position table', () => {
  test('codes cover the numbers the board shows', () => {
    const cases = [
      [0, [0]], [7, [7]], [36, [36]],
      [37, [1, 4, 7, 10, 13, 16, 19, 22, 25, 28, 31, 34]], [38, [2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 35]],
      [39, [3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36]],
      [40, [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]], [42, [25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36]],
      [45, [1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36]],
      [101, [31, 34]], [112, [0, 1]], [136, [32, 35]], [147, [0, 2]], [171, [33, 36]], [182, [0, 3]],
      [113, [34, 35]], [114, [31, 32, 34, 35]], [135, [1, 2]], [148, [35, 36]], [149, [32, 33, 35, 36]], [134, [1, 2, 4, 5]], [169, [2, 3, 5, 6]],
      [183, [34, 35, 36]], [184, [31, 32, 33, 34, 35, 36]], [204, [1, 2, 3, 4, 5, 6]], [205, [1, 2, 3]],
    ];
    for (const [code, numbers] of cases) assert.deepEqual(POSITIONS.get(code).numbers, sorted(numbers), `code ${code}`);
    for (const code of [-1, 49, 100, 247, 300, 1.5]) assert.equal(POSITIONS.has(code), false, `code ${code}`);
  });

  test('the inside codes are every split, corner, street and six-line of the grid, once each', () => {
    const row = (n) => (n - 1) % 3; // 0, 1, 2 for the three rows
    const col = (n) => Math.floor((n - 1) / 3);
    const groups = { split: new Set(), corner: new Set(), street: new Set(), sixLine: new Set() };
    for (let code = 101; code <= 205; code++) {
      const pos = POSITIONS.get(code);
      groups[pos.kind].add(pos.numbers.join(','));
      const inner = pos.numbers.filter((n) => n > 0);
      const cols = new Set(inner.map(col));
      const rows = new Set(inner.map(row));
      if (pos.kind === 'split' && pos.numbers[0] === 0) assert.ok(inner[0] <= 3, `code ${code}`);
      else if (pos.kind === 'split') assert.ok(cols.size + rows.size === 3 && Math.max(...cols) - Math.min(...cols) <= 1 && Math.max(...rows) - Math.min(...rows) <= 1, `code ${code}`);
      else if (pos.kind === 'corner') assert.ok(cols.size === 2 && rows.size === 2 && Math.max(...cols) - Math.min(...cols) === 1 && Math.max(...rows) - Math.min(...rows) === 1, `code ${code}`);
      else if (pos.kind === 'street') assert.ok(cols.size === 1 && rows.size === 3, `code ${code}`);
      else assert.ok(cols.size === 2 && rows.size === 3 && Math.max(...cols) - Math.min(...cols) === 1, `code ${code}`);
    }
    assert.deepEqual(Object.fromEntries(Object.entries(groups).map(([k, v]) => [k, v.size])), { split: 60, corner: 22, street: 12, sixLine: 11 });
  });

  test('race-track codes settle the numbers the track picture shows, with the sectors printed on it', () => {
    const layout = JSON.parse(fs.readFileSync(LAYOUTS, 'utf8')).neighbour_track;
    const codes = Object.keys(layout.pockets).map(Number).sort((a, b) => a - b);
    assert.deepEqual(codes, [...Array(37).keys()].map((i) => 210 + i));
    for (const code of codes) {
      // The pocket and the two fields on each side of it on the track, which
      // runs round the oval in wheel order.
      const around = [-2, -1, 0, 1, 2].map((d) => layout.pockets[210 + ((code - 210 + d + 37) % 37)].number);
      assert.deepEqual(POSITIONS.get(code).numbers, sorted(around), `code ${code}`);
    }
    for (const [code, sector] of Object.entries(layout.sectors)) {
      assert.equal(SECTORS[code].name, sector.name);
      assert.deepEqual(POSITIONS.get(Number(code)).numbers, sorted(sector.numbers), `sector ${code}`);
    }
    // Tiers, orphans and neighbours of zero share the wheel between them.
    assert.deepEqual(sorted([206, 207, 208].flatMap((c) => POSITIONS.get(c).numbers)), [...Array(37).keys()]);
  });

  test('result colour classes follow the wheel: zero, then red and black alternating', () => {
    assert.equal(colourClass(0), 2);
    WHEEL.forEach((n, i) => {
      if (i > 0) assert.equal(colourClass(n), i % 2 === 0 ? 0 : 1, `number ${n}`);
    });
  });

  test('settlement: each kind of board position hands back the rules page\'s figure for a stake of 10', () => {
    // [kind, what the rules page says the player gets for 10 (stake included)]
    const page = [
      ['straight', 350], ['split', 175], ['street', 116.6], ['corner', 87.5], ['sixLine', 58.3],
      ['dozen', 30], ['column', 30], ['evenMoney', 58.3],
    ];
    for (const [kind, figure] of page) {
      const codes = [...POSITIONS].filter(([, pos]) => pos.kind === kind);
      assert.ok(codes.length > 0, kind);
      for (const [code, pos] of codes) {
        for (let number = 0; number <= 36; number++) {
          const expected = pos.numbers.includes(number) ? Math.round(figure * 100) : 0;
          assert.equal(entryReturnCents(code, 10, number), expected, `${kind} code ${code}, number ${number}`);
        }
      }
    }
    // Every board code has one of those kinds.
    const kinds = new Set(page.map(([kind]) => kind));
    for (const [code, pos] of POSITIONS) assert.ok(code >= 206 || kinds.has(pos.kind), `code ${code}`);
  });

  test('settlement: total returned for a stake of 10, by code and winning number', () => {
    // [code, winning number, points returned (stake included)]
    const cases = [
      [17, 17, 350], [0, 0, 350], [17, 18, 0],
      [101, 31, 175], [101, 34, 175], [101, 28, 0], [112, 0, 175],
      [114, 32, 87.5], [149, 36, 87.5], [149, 34, 0],
      [183, 35, 116.6], [205, 2, 116.6], [205, 4, 0],
      [184, 31, 58.3], [184, 30, 0],
      [37, 34, 30], [37, 35, 0], [37, 0, 0], [40, 12, 30], [40, 13, 0], [42, 25, 30],
      [43, 19, 58.3], [43, 18, 0], [44, 35, 58.3], [44, 0, 0], [45, 36, 58.3], [46, 35, 58.3], [46, 0, 0], [47, 2, 58.3], [47, 0, 0], [48, 18, 58.3],
      // Race track: the stake spread over k numbers as straight-up bets, 350 × 10 / k
      // per 10, rounded down to the hundredth.
      [206, 27, 29.16], [206, 0, 0], [207, 1, 43.75], [208, 0, 20.58], [209, 26, 50],
      [228, 3, 70], [228, 0, 70], [228, 19, 0], [210, 23, 70], [210, 16, 70], [210, 33, 0],
    ];
    for (const [code, number, points] of cases) {
      assert.equal(entryReturnCents(code, 10, number), Math.round(points * 100), `code ${code}, number ${number}`);
    }
    // Other stakes scale with the figure per point, in exact hundredths.
    assert.equal(entryReturnCents(183, 3, 36), 3498);
    assert.equal(entryReturnCents(184, 7, 31), 4081);
    assert.equal(entryReturnCents(101, 1, 31), 1750);
    assert.equal(entryReturnCents(999, 10, 5), 0);
  });
});

async function call(base, method, p, body) {
  const r = await callApi(base, method, p, body);
  assert.equal(r.http, 200, `${p}: ${r.text}`);
  return r.body;
}

const VARIANTS = [
  { game: 'divi36', prefix: 'divi_36', userId: '2' },
  { game: 'zevar36', prefix: 'zevar_36', userId: '1' },
];

describe('bets and results, round by round', () => {
  let srv;
  const WIN = 17;
  before(async () => {
    srv = await startServer({ drawNumber: () => WIN });
    srv.app.clock.stop(); // the tests step the engines themselves
  });
  after(() => srv.close());

  for (const { game, prefix, userId } of VARIANTS) {
    test(`${prefix}: refusals leave the wallet alone; a resubmission replaces the bet and is settled once`, async () => {
      const { app, base } = srv;
      const engine = app.engines[game];
      const account = app.accounts.byId(userId);
      const wallet = () => app.accounts.walletCents(account);
      const bet = (body) => call(base, 'POST', `${prefix}_bet`, { user_id: userId, ...body });

      stepTo(engine, 40, 1);
      const start = await call(base, 'GET', `${prefix}_last_result?user_id=${userId}`);
      assert.equal(start.success, true);
      assert.equal(start.data.length, 10);
      const gamesNo = start.data.at(-1).games_no + 1;
      assert.equal(gamesNo, engine.roundNo);
      const games = String(gamesNo);
      const w0 = wallet();

      const refusals = [
        [{ games_no: games, bets: [{ game_id: 999, amount: 10 }] }, /Unknown bet position 999/],
        [{ games_no: games, bets: [{ game_id: 49, amount: 10 }] }, /Unknown bet position 49/],
        [{ games_no: games, bets: [{ game_id: 247, amount: 10 }] }, /Unknown bet position 247/],
        [{ games_no: games, bets: [{ game_id: 7, amount: 0 }] }, /whole number of points greater than 0/],
        [{ games_no: games, bets: [{ game_id: 7, amount: -5 }] }, /greater than 0/],
        [{ games_no: games, bets: [] }, /No bets/],
        [{ games_no: games, bets: [{ game_id: 7, amount: 3000 }, { game_id: 7, amount: 2001 }] }, /max limit of 5000 on position 7/],
        [{ games_no: games, bets: [{ game_id: 40, amount: 5 }] }, /Minimum bet on position 40 is 10/],
        [{ games_no: games, bets: [{ game_id: 40, amount: 60000 }] }, /Insufficient balance/],
        [{ games_no: String(gamesNo - 1), bets: [{ game_id: 7, amount: 10 }] }, new RegExp(`bets are open for game ${gamesNo}`)],
        [{ games_no: String(gamesNo + 1), bets: [{ game_id: 7, amount: 10 }] }, /Wrong game number/],
        [{ user_id: '99', games_no: games, bets: [{ game_id: 7, amount: 10 }] }, /User not found/],
        [{ user_id: '3', games_no: games, bets: [{ game_id: 7, amount: 10 }] }, /blocked/],
      ];
      for (const [body, message] of refusals) {
        const answer = await bet(body);
        assert.equal(answer.success, false, JSON.stringify(body));
        assert.match(answer.message, message, JSON.stringify(body));
      }
      assert.equal(wallet(), w0);
      assert.equal(app.timer36[game].openStakeCents(), 0);

      // The client's automatic submission at 4/1, then a second one a tick later.
      stepTo(engine, 4, 1);
      const first = await bet({ games_no: games, bets: [{ game_id: WIN, amount: 100 }] });
      assert.equal(first.success, true, first.message);
      assert.equal(wallet(), w0 - 10000);
      stepTo(engine, 3, 1);
      const second = [
        { game_id: WIN, amount: 10 }, // straight: 350
        { game_id: 45, amount: 20 }, // red: 17 is black
        { game_id: 46, amount: 20 }, // black: 20 × 5.83 = 116.60
        { game_id: 207, amount: 8 }, // orphans hold 17: 8 × 35 / 8 = 35
        { game_id: 149, amount: 10 }, // corner 32/33/35/36
      ];
      const replaced = await bet({ games_no: games, bets: second });
      assert.equal(replaced.success, true, replaced.message);
      assert.equal(wallet(), w0 - 6800);

      // Too late from 2/1 on, and in the result phase.
      stepTo(engine, 2, 1);
      assert.match((await bet({ games_no: games, bets: [{ game_id: 0, amount: 10 }] })).message, /closed/);
      const resultPhase = engine.phases[1].from;
      stepTo(engine, resultPhase, 2);
      assert.match((await bet({ games_no: games, bets: [{ game_id: 0, amount: 10 }] })).message, /closed/);
      assert.match((await bet({ games_no: String(gamesNo + 1), bets: [{ game_id: 0, amount: 10 }] })).message, /closed/);

      // Settled once, for the replacing list only.
      assert.equal(wallet(), w0 - 6800 + 50160);
      const result = await call(base, 'GET', `${prefix}_last_result?user_id=${userId}`);
      assert.equal(result.success, true);
      assert.equal(result.last_win_amount, 501.6);
      assert.equal(result.data.length, 10);
      const last = result.data.at(-1);
      assert.deepEqual(Object.keys(last), ['id', 'games_no', 'number', 'index', 'status', 'time']);
      assert.deepEqual({ games_no: last.games_no, number: last.number, index: last.index, status: last.status }, {
        games_no: gamesNo, number: WIN, index: WHEEL.indexOf(WIN), status: 1,
      });
      assert.equal(result.data.at(-2).games_no, gamesNo - 1);
      // A player without a bet in that round won nothing in it.
      assert.equal((await call(base, 'GET', `${prefix}_last_result?user_id=${userId === '1' ? '2' : '1'}`)).last_win_amount, 0);

      const history = await call(base, 'GET', `${prefix}_bet_history?limit=5&user_id=${userId}`);
      assert.equal(history.success, true);
      assert.equal(history.result_count, 5);
      assert.deepEqual(history.data, second.map((e, i) => ({ games_no: gamesNo, win_number: WIN, game_id: e.game_id, amount: e.amount, win_amount: [350, 0, 116.6, 35, 0][i] })));
      assert.equal((await call(base, 'GET', `${prefix}_bet_history?limit=2&user_id=${userId}`)).data.length, 2);

      // The next round settles without a bet from this player: nothing more is paid.
      stepTo(engine, 40, 1);
      stepTo(engine, resultPhase, 2);
      assert.equal(wallet(), w0 - 6800 + 50160);
      assert.equal((await call(base, 'GET', `${prefix}_last_result?user_id=${userId}`)).last_win_amount, 0);
    });
  }

  test('unknown users are refused by the result and history calls', async () => {
    for (const p of ['divi_36_last_result?user_id=99', 'zevar_36_last_result?user_id=', 'divi_36_bet_history?limit=5&user_id=x']) {
      assert.deepEqual(await call(srv.base, 'GET', p), { success: false, message: 'User not found' }, p);
    }
  });
});

test('a Divi 36 round end to end on the live clock', async () => {
  const srv = await startServer({ tickMs: 50 });
  const socket = await connect(srv.base);
  try {
    const wallet = async () => (await call(srv.base, 'GET', 'profile/1')).data.wallet;
    const w0 = await wallet();
    // Wait for the betting phase of a fresh round, as the client sees it.
    await nextEvent(socket, 'zor_divi36', 10000, (text) => {
      const t = JSON.parse(text);
      return t.timerStatus === 1 && t.timerBetTime >= 30;
    });
    const before = await call(srv.base, 'GET', 'divi_36_last_result?user_id=1');
    const gamesNo = before.data.at(-1).games_no + 1;
    const placed = await call(srv.base, 'POST', 'divi_36_bet', {
      user_id: '1',
      games_no: String(gamesNo),
      bets: [{ game_id: 45, amount: 10 }, { game_id: 46, amount: 10 }, { game_id: 0, amount: 10 }],
    });
    assert.equal(placed.success, true, placed.message);
    assert.equal(await wallet(), w0 - 30);

    await nextEvent(socket, 'zor_divi36', 10000, (text) => JSON.parse(text).timerStatus === 2);
    const result = await call(srv.base, 'GET', 'divi_36_last_result?user_id=1');
    const last = result.data.at(-1);
    assert.equal(last.games_no, gamesNo);
    assert.equal(WHEEL[last.index], last.number);
    // Zero pays the straight bet; any other number pays exactly one of red and black.
    const returned = last.number === 0 ? 350 : 58.3;
    assert.equal(result.last_win_amount, returned);
    assert.equal(await wallet(), w0 - 30 + returned);
  } finally {
    socket.disconnect();
    await srv.close();
  }
});
