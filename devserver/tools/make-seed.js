#!/usr/bin/env node
'use strict';

// Regenerates the seed file from plain demo values (accounts and demo
// transfers), hashing the password and the transfer PIN of every account with
// a fresh salt.
//   node tools/make-seed.js [--in FILE] [--out FILE] [--password TEXT] [--pin TEXT]
// The password and PIN default to the documented demo values; they are read
// from the command line (or DEVSERVER_DEMO_PASSWORD / DEVSERVER_DEMO_PIN) and
// only their hashes are written.

const fs = require('node:fs');
const path = require('node:path');
const { parseArgs } = require('node:util');
const { hashSecret } = require('../lib/secrets');
const { AccountStore } = require('../lib/accounts');
const { TransferBook } = require('../lib/transfers');

const HERE = __dirname;

async function main() {
  const { values } = parseArgs({
    options: {
      in: { type: 'string', default: path.join(HERE, 'demo-accounts.json') },
      out: { type: 'string', default: path.join(HERE, '..', 'data', 'seed.json') },
      password: { type: 'string', default: process.env.DEVSERVER_DEMO_PASSWORD || 'demo123' },
      pin: { type: 'string', default: process.env.DEVSERVER_DEMO_PIN || '1234' },
    },
    strict: true,
  });
  if (values.password === '' || values.pin === '') throw new Error('password and PIN must not be empty');

  const plain = JSON.parse(fs.readFileSync(values.in, 'utf8'));
  const created = new Date().toISOString();
  const accounts = [];
  for (const a of plain.accounts) {
    if ('password' in a || 'pin' in a) throw new Error(`${a.username}: put secrets on the command line, not in ${values.in}`);
    accounts.push({
      id: a.id,
      username: a.username,
      name: a.name ?? null,
      mobile: a.mobile ?? null,
      email: a.email ?? null,
      parent_id: a.parent_id ?? null,
      role_id: a.role_id ?? 2,
      revenue: a.revenue ?? 0,
      status: a.status,
      wallet: a.wallet,
      created_at: a.created_at ?? created,
      updated_at: a.updated_at ?? created,
      password_hash: await hashSecret(values.password),
      pin_hash: await hashSecret(values.pin),
    });
  }
  // Transfers are copied as they are; pending ones are already out of their
  // senders' wallets.
  const seed = { accounts, transfers: plain.transfers ?? [] };
  new TransferBook(new AccountStore(seed), seed.transfers); // refuse to write a seed the server would reject
  fs.writeFileSync(values.out, JSON.stringify(seed, null, 2) + '\n');
  console.log(`wrote ${accounts.length} accounts and ${seed.transfers.length} transfers to ${values.out}`);
}

main().catch((err) => {
  console.error(`make-seed: ${err.message}`);
  process.exit(1);
});
