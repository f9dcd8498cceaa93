'use strict';

// The shape of every request the client sends, checked before anything is
// looked up or changed. A real operator refuses a request whose members have
// the wrong JSON type, and so do we: a client that regressed to sending a
// number where text belongs, or to a different Content-Type, must fail here
// rather than pass every end-to-end test.
//
// Shape errors are a 400 whose message names the offending member. Requests
// that are well formed but refused by the rules of the game (unknown user,
// wrong PIN, empty amount, betting closed, ...) keep their 200 answers with
// `success`/`status` false, because those are what the client shows.

class ShapeError extends Error {}

// Field kinds. Each is a function (value, name) that throws ShapeError.
const TEXT = (v, name) => {
  if (typeof v !== 'string') throw new ShapeError(`"${name}" must be text`);
};

const INTEGER = (v, name) => {
  if (typeof v !== 'number' || !Number.isSafeInteger(v)) throw new ShapeError(`"${name}" must be an integer`);
};

/** Text of decimal digits, as the client writes a number it sends as text. */
const DIGITS = (v, name) => {
  if (typeof v !== 'string' || !/^[0-9]{1,15}$/.test(v)) throw new ShapeError(`"${name}" must be text of decimal digits`);
};

/** One of a few JSON numbers (not their text). */
function numberOf(...allowed) {
  return (v, name) => {
    if (typeof v !== 'number' || !allowed.includes(v)) {
      throw new ShapeError(`"${name}" must be the number ${allowed.join(' or ')}`);
    }
  };
}

function listOf(kind) {
  return (v, name) => {
    if (!Array.isArray(v)) throw new ShapeError(`"${name}" must be a list`);
    v.forEach((item, i) => kind(item, `${name}[${i}]`));
  };
}

/** A JSON object with exactly these members (every one required). */
function objectOf(members) {
  return (v, name) => {
    if (v === null || typeof v !== 'object' || Array.isArray(v)) throw new ShapeError(`"${name}" must be an object`);
    checkMembers(v, members, `${name}.`);
  };
}

function checkMembers(obj, members, prefix = '') {
  for (const key of Object.keys(obj)) {
    if (!Object.hasOwn(members, key)) throw new ShapeError(`unexpected member "${prefix}${key}"`);
  }
  for (const [key, kind] of Object.entries(members)) {
    if (!Object.hasOwn(obj, key)) throw new ShapeError(`"${prefix}${key}" is missing`);
    kind(obj[key], prefix + key);
  }
}

/** Checks a parsed request body (a JSON object) against its members. */
function checkBody(body, members) {
  checkMembers(body, members);
}

/**
 * Checks a query string: every parameter named once, no others. `params`
 * maps names to kinds (the values are always text here; DIGITS narrows it).
 */
function checkQuery(query, params) {
  for (const key of new Set(query.keys())) {
    if (!Object.hasOwn(params, key)) throw new ShapeError(`unexpected query parameter "${key}"`);
  }
  for (const [key, kind] of Object.entries(params)) {
    const values = query.getAll(key);
    if (values.length === 0) throw new ShapeError(`query parameter "${key}" is missing`);
    if (values.length > 1) throw new ShapeError(`query parameter "${key}" is given more than once`);
    kind(values[0], key);
  }
}

const JSON_CONTENT_TYPE = 'application/json; charset=UTF-8';

/**
 * POST bodies must be declared as JSON in UTF-8. Media type and parameter
 * names are matched without regard to case, and so is the charset value
 * (HTTP defines both as case-insensitive); a quoted value counts as the
 * same value. A missing charset is refused: without one HTTP assumes
 * ISO-8859-1, which is not what the body is in.
 */
function checkContentType(header) {
  const refuse = () => {
    throw new ShapeError(`"Content-Type" must be "${JSON_CONTENT_TYPE}"`);
  };
  if (typeof header !== 'string') refuse();
  const [type, ...params] = header.split(';').map((s) => s.trim());
  if (type.toLowerCase() !== 'application/json' || params.length !== 1) refuse();
  const eq = params[0].indexOf('=');
  if (eq < 0 || params[0].slice(0, eq).trim().toLowerCase() !== 'charset') refuse();
  let value = params[0].slice(eq + 1).trim();
  if (value.length >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.slice(1, -1);
  if (value.toLowerCase() !== 'utf-8') refuse();
}

// What each endpoint accepts.
const SHAPES = Object.freeze({
  login: { username: TEXT, password: TEXT, device_id: TEXT },
  transferAmount: { user_id: TEXT, receiver_username: TEXT, amount: TEXT, password: TEXT },
  recieve_reject_amount: { user_id: TEXT, transfer_ids: listOf(TEXT), action: numberOf(1, 0) },
  cancelTransferBySender: { user_id: TEXT, transfer_ids: listOf(TEXT) },
  bet: { user_id: TEXT, games_no: DIGITS, bets: listOf(objectOf({ game_id: INTEGER, amount: INTEGER })) },
  userQuery: { user_id: TEXT },
  historyQuery: { limit: DIGITS, user_id: TEXT },
  deviceCheck: { user_id: (v, name) => v === null || TEXT(v, name) },
  zozBet: { user_id: TEXT, bets: listOf(objectOf({ game_id: INTEGER, amount: INTEGER })) },
  takeAmount: { user_id: TEXT, amount: INTEGER },
});

module.exports = { ShapeError, SHAPES, checkBody, checkQuery, checkContentType, JSON_CONTENT_TYPE, TEXT };
