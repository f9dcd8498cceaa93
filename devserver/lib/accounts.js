'use strict';

// In-memory player accounts, seeded from a JSON file that holds only hashed
// secrets. The seed file is read once and never written back: every change
// (device binding, later wallet movements) lives until the process ends.

const crypto = require('node:crypto');
const fs = require('node:fs');
const { EventEmitter } = require('node:events');
const { hashSecret, verifySecret, isStoredHash } = require('./secrets');
const { toCents, fromCents } = require('./money');

const MAX_DEVICE_ID_LENGTH = 256;

const MSG = Object.freeze({
  loginOk: 'Login successful',
  badCredentials: 'Invalid username or password',
  noUsername: 'Username is required',
  noPassword: 'Password is required',
  noDevice: 'Device id is required',
  badDevice: 'Device id is too long',
  profileOk: 'Profile fetched successfully',
  blocked: 'Your account is blocked, please contact admin',
  notFound: 'User not found',
});

const ACTIVE = 1;

class SeedError extends Error {}

function checkAccount(a, index) {
  const where = `account #${index + 1}`;
  if (!a || typeof a !== 'object') throw new SeedError(`${where}: not an object`);
  if (!Number.isSafeInteger(a.id) || a.id <= 0) throw new SeedError(`${where}: id must be a positive integer`);
  if (typeof a.username !== 'string' || a.username === '') throw new SeedError(`${where}: username missing`);
  if (!isStoredHash(a.password_hash)) throw new SeedError(`${where}: password_hash is not a scrypt hash`);
  if (a.pin_hash !== undefined && !isStoredHash(a.pin_hash)) throw new SeedError(`${where}: pin_hash is not a scrypt hash`);
  if (!Number.isInteger(a.status)) throw new SeedError(`${where}: status must be an integer`);
  if (typeof a.wallet !== 'number' || !Number.isFinite(a.wallet)) throw new SeedError(`${where}: wallet must be a number`);
}

/**
 * Emits 'deviceBound' ({ id, deviceId, previousDeviceId }) whenever a login
 * moves an account to another device (or binds it for the first time).
 */
class AccountStore extends EventEmitter {
  constructor(seed) {
    super();
    if (!seed || !Array.isArray(seed.accounts)) throw new SeedError('seed must have an "accounts" array');
    this._byId = new Map();
    this._byName = new Map();
    seed.accounts.forEach((raw, i) => {
      checkAccount(raw, i);
      const key = raw.username.toUpperCase();
      if (this._byId.has(raw.id)) throw new SeedError(`duplicate account id ${raw.id}`);
      if (this._byName.has(key)) throw new SeedError(`duplicate username ${raw.username}`);
      const account = { ...raw, device_id: null };
      this._byId.set(raw.id, account);
      this._byName.set(key, account);
    });
    // Unknown user names are checked against this hash too, so a failed login
    // takes as long whether or not the name exists.
    this._decoy = null;
  }

  /** Reads and parses a seed file; SeedError when it cannot. */
  static readSeed(path) {
    try {
      return JSON.parse(fs.readFileSync(path, 'utf8'));
    } catch (err) {
      throw new SeedError(`cannot read seed file ${path}: ${err.message}`);
    }
  }

  static fromFile(path) {
    return new AccountStore(AccountStore.readSeed(path));
  }

  /**
   * Looks an account up by its id, or by the decimal text of it that a
   * client sends. Anything else (blanks around the digits included) finds
   * nothing.
   */
  byId(id) {
    let n = null;
    if (typeof id === 'number' && Number.isSafeInteger(id)) n = id;
    else if (typeof id === 'string' && /^[0-9]{1,15}$/.test(id)) n = Number(id);
    return n === null ? undefined : this._byId.get(n);
  }

  byUsername(name) {
    return typeof name === 'string' ? this._byName.get(name.toUpperCase()) : undefined;
  }

  async _decoyHash() {
    if (!this._decoy) this._decoy = hashSecret(crypto.randomBytes(16).toString('hex'));
    return this._decoy;
  }

  /**
   * Checks the credentials and binds the account to the device. Resolves to
   * the login answer body; never rejects on bad input.
   */
  async login(body) {
    const { username, password, device_id: deviceId } = body || {};
    if (typeof username !== 'string' || username === '') return { success: false, message: MSG.noUsername };
    if (typeof password !== 'string' || password === '') return { success: false, message: MSG.noPassword };
    if (typeof deviceId !== 'string' || deviceId.trim() === '') return { success: false, message: MSG.noDevice };
    if (deviceId.length > MAX_DEVICE_ID_LENGTH) return { success: false, message: MSG.badDevice };

    const account = this.byUsername(username);
    const stored = account ? account.password_hash : await this._decoyHash();
    const ok = await verifySecret(password, stored);
    if (!account || !ok) return { success: false, message: MSG.badCredentials };

    // A blocked account still signs in: the client learns of the block from
    // the profile's status and ends the session there, with our message.
    const previousDeviceId = account.device_id;
    account.device_id = deviceId;
    if (previousDeviceId !== deviceId) {
      this.emit('deviceBound', { id: account.id, deviceId, previousDeviceId });
    }
    return { success: true, id: account.id, device_id: deviceId, message: MSG.loginOk };
  }

  /** All accounts, in seed order. */
  all() {
    return [...this._byId.values()];
  }

  /** The wallet of an account in hundredths of a point. */
  walletCents(account) {
    return toCents(account.wallet);
  }

  /** Adds hundredths of a point to a wallet (negative takes them away). */
  credit(account, cents) {
    if (!Number.isSafeInteger(cents)) throw new RangeError(`bad amount ${cents}`);
    account.wallet = fromCents(toCents(account.wallet) + cents);
  }

  /**
   * Takes hundredths of a point from a wallet if it holds them. Returns false
   * and changes nothing when the wallet is short.
   */
  debit(account, cents) {
    if (!Number.isSafeInteger(cents) || cents < 0) throw new RangeError(`bad amount ${cents}`);
    if (toCents(account.wallet) < cents) return false;
    this.credit(account, -cents);
    return true;
  }

  /** Checks a transfer PIN; false for unknown accounts or accounts without a PIN. */
  async verifyPin(id, pin) {
    const account = this.byId(id);
    if (!account || !account.pin_hash) return false;
    return verifySecret(pin, account.pin_hash);
  }

  /** The profile answer body for an id as the client sends it. */
  profile(id) {
    const a = this.byId(id);
    if (!a) return { success: false, message: MSG.notFound };
    return {
      success: true,
      message: a.status === 0 ? MSG.blocked : MSG.profileOk,
      data: {
        id: a.id,
        username: a.username,
        name: a.name ?? null,
        mobile: a.mobile ?? null,
        email: a.email ?? null,
        email_verified_at: null,
        parent_id: a.parent_id ?? null,
        role_id: a.role_id ?? null,
        revenue: a.revenue ?? 0,
        status: a.status,
        created_at: a.created_at ?? null,
        updated_at: a.updated_at ?? null,
        wallet: a.wallet,
      },
    };
  }
}

module.exports = { AccountStore, SeedError, MSG, ACTIVE };
