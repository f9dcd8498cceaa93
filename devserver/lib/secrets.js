'use strict';

// Password and PIN hashing. Secrets are stored as
//   scrypt$<N>$<r>$<p>$<salt, base64>$<hash, base64>
// with a random salt per secret, so equal secrets never share a stored value
// and the parameters travel with the hash (they can be raised later without
// breaking existing seed files).

const crypto = require('node:crypto');

const SCHEME = 'scrypt';
const DEFAULT_PARAMS = Object.freeze({ N: 16384, r: 8, p: 1 });
const SALT_BYTES = 16;
const KEY_BYTES = 32;
// Refuse absurd parameters from a hand-edited seed file instead of letting
// one login allocate gigabytes.
const MAX_N = 1 << 20;
const MAX_RP = 16;

function scryptAsync(secret, salt, keylen, params) {
  const maxmem = 128 * params.N * params.r * params.p + 1024 * 1024;
  return new Promise((resolve, reject) => {
    crypto.scrypt(secret, salt, keylen, { ...params, maxmem }, (err, key) => {
      if (err) reject(err);
      else resolve(key);
    });
  });
}

/** Hashes a plain secret; resolves to the stored text form. */
async function hashSecret(secret, params = DEFAULT_PARAMS) {
  if (typeof secret !== 'string') throw new TypeError('secret must be text');
  const salt = crypto.randomBytes(SALT_BYTES);
  const key = await scryptAsync(secret, salt, KEY_BYTES, params);
  return [SCHEME, params.N, params.r, params.p, salt.toString('base64'), key.toString('base64')].join('$');
}

/** Parses a stored hash; returns null when it is not in the expected form. */
function parseStored(stored) {
  if (typeof stored !== 'string') return null;
  const parts = stored.split('$');
  if (parts.length !== 6 || parts[0] !== SCHEME) return null;
  const [N, r, p] = parts.slice(1, 4).map((v) => (/^[0-9]{1,8}$/.test(v) ? Number(v) : NaN));
  const powerOfTwo = Number.isInteger(N) && N > 1 && (N & (N - 1)) === 0;
  if (!powerOfTwo || N > MAX_N) return null;
  if (!(r >= 1 && r <= MAX_RP && p >= 1 && p <= MAX_RP)) return null;
  const salt = Buffer.from(parts[4], 'base64');
  const key = Buffer.from(parts[5], 'base64');
  if (salt.length < 8 || key.length < 16) return null;
  return { params: { N, r, p }, salt, key };
}

function isStoredHash(stored) {
  return parseStored(stored) !== null;
}

/**
 * Checks a plain secret against a stored hash. Resolves to false (never
 * throws) for wrong secrets, non-text input and malformed stored values.
 * The final comparison is constant-time.
 */
async function verifySecret(secret, stored) {
  const parsed = parseStored(stored);
  if (!parsed || typeof secret !== 'string') return false;
  const key = await scryptAsync(secret, parsed.salt, parsed.key.length, parsed.params);
  return crypto.timingSafeEqual(key, parsed.key);
}

module.exports = { hashSecret, verifySecret, isStoredHash, DEFAULT_PARAMS };
