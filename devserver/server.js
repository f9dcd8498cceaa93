#!/usr/bin/env node
'use strict';

// Demo operator server for the Kavra Games client.
//   node server.js [--port P] [--host H] [--tick-ms T] [--data FILE] [--no-charset] [--zoz-number N]
//   [--roulette-number N] [--test-control]

const { parseArgs } = require('node:util');
const { createDevServer, DEFAULT_SEED, DEFAULT_TICK_MS } = require('./lib/app');

const USAGE = `usage: node server.js [--port P] [--host H] [--tick-ms T] [--data FILE] [--no-charset] [--zoz-number N]
                      [--roulette-number N] [--test-control]
  --port P      TCP port for HTTP and Socket.IO (default 7373; 0 picks a free one)
  --host H      address to listen on (default 127.0.0.1)
  --tick-ms T   milliseconds per timer tick (default ${DEFAULT_TICK_MS}; lower to speed rounds up)
  --data FILE   seed file with the accounts (default data/seed.json beside this script)
  --no-charset  answer JSON as "application/json" without a charset, in ISO-8859-1
                (also when DEVSERVER_NO_CHARSET=1); for testing clients
  --zoz-number N  every Zoz Erozid round draws N (0 to 9) instead of a random
                number; a test switch for forcing a win
  --roulette-number N  every roulette round draws N (0 to 36, or 00); a test switch
  --test-control  serve the test switches under /__test/ to loopback callers
                (refuse a bet, answer late, drop the live channel, play dead,
                read a player's record); never for a demo`;

function parseCommandLine(argv, env = process.env) {
  const { values } = parseArgs({
    args: argv,
    options: {
      port: { type: 'string', default: '7373' },
      host: { type: 'string', default: '127.0.0.1' },
      'tick-ms': { type: 'string', default: String(DEFAULT_TICK_MS) },
      data: { type: 'string', default: DEFAULT_SEED },
      'no-charset': { type: 'boolean', default: false },
      'zoz-number': { type: 'string' },
      'roulette-number': { type: 'string' },
      'test-control': { type: 'boolean', default: false },
      help: { type: 'boolean', short: 'h', default: false },
    },
    strict: true,
    allowPositionals: false,
  });
  const intOption = (name, min, max) => {
    const text = values[name];
    const n = /^[0-9]+$/.test(text) ? Number(text) : NaN;
    if (!Number.isInteger(n) || n < min || n > max) throw new Error(`--${name} must be an integer from ${min} to ${max}`);
    return n;
  };
  if (values.host === '') throw new Error('--host must not be empty');
  return {
    help: values.help,
    port: intOption('port', 0, 65535),
    host: values.host,
    tickMs: intOption('tick-ms', 1, 3_600_000),
    dataFile: values.data,
    noCharset: values['no-charset'] || env.DEVSERVER_NO_CHARSET === '1',
    zozNumber: values['zoz-number'] === undefined ? undefined : intOption('zoz-number', 0, 9),
    // "00" is the roulette's 37th number.
    rouletteNumber: values['roulette-number'] === undefined ? undefined : values['roulette-number'] === '00' ? 37 : intOption('roulette-number', 0, 36),
    testControl: values['test-control'],
  };
}

function log(line) {
  console.log(`${new Date().toISOString()} ${line}`);
}

async function main() {
  let opts;
  try {
    opts = parseCommandLine(process.argv.slice(2));
  } catch (err) {
    console.error(`${err.message}\n${USAGE}`);
    process.exit(2);
  }
  if (opts.help) {
    console.log(USAGE);
    return;
  }

  let app;
  try {
    const drawZozNumber = opts.zozNumber === undefined ? undefined : () => opts.zozNumber;
    const drawRoulette = opts.rouletteNumber === undefined ? undefined : () => opts.rouletteNumber;
    app = createDevServer({ dataFile: opts.dataFile, tickMs: opts.tickMs, noCharset: opts.noCharset, drawZozNumber, drawRoulette, testControl: opts.testControl, log });
  } catch (err) {
    console.error(`devserver: ${err.message}`);
    process.exit(1);
  }

  let address;
  try {
    address = await app.listen(opts.port, opts.host);
  } catch (err) {
    console.error(`devserver: cannot listen on ${opts.host}:${opts.port}: ${err.message}`);
    process.exit(1);
  }
  const hostText = address.family === 'IPv6' ? `[${address.address}]` : address.address;
  const charset = (opts.noCharset ? ', JSON without charset' : '') + (opts.zozNumber === undefined ? '' : `, Zoz Erozid draws ${opts.zozNumber}`) +
    (opts.rouletteNumber === undefined ? '' : `, roulette draws ${opts.rouletteNumber === 37 ? '00' : opts.rouletteNumber}`) +
    (opts.testControl ? ', test switches on' : '');
  console.log(`devserver listening on http://${hostText}:${address.port} (tick ${opts.tickMs} ms${charset})`);

  const shutdown = (signal) => {
    console.log(`devserver: ${signal}, shutting down`);
    // Give up waiting for stubborn connections after a few seconds.
    setTimeout(() => process.exit(0), 3000).unref();
    app.close().then(() => process.exit(0));
  };
  process.once('SIGTERM', () => shutdown('SIGTERM'));
  process.once('SIGINT', () => shutdown('SIGINT'));
}

if (require.main === module) main();

module.exports = { parseCommandLine };
