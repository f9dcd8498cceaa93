'use strict';

// The REST side: a small router for JSON endpoints under /api/.
//
// Every answer the client is meant to read is a 200 with a JSON body that
// carries its own `success`; HTTP errors are kept for malformed requests
// (400 wrong Content-Type, bad JSON or a member of the wrong type, 404
// unknown path, 405 wrong method, 413 body too large). Those carry
// {"success": false, "message"} with a message that names what was wrong.

const { ShapeError, SHAPES, checkBody, checkQuery, checkContentType } = require('./validate');

const MAX_BODY_BYTES = 64 * 1024;
const DRAIN_LIMIT = 4 * 1024 * 1024;

class HttpError extends Error {
  constructor(status, message, headers = {}) {
    super(message);
    this.status = status;
    this.headers = headers;
  }
}

/**
 * Encodes a JSON answer. Normally UTF-8, declared as such. With `noCharset`
 * (a test switch) the Content-Type names no charset, and the body is then in
 * ISO-8859-1, the charset HTTP assumes in that case: characters beyond it are
 * written as \u escapes, which JSON allows inside strings (the only place
 * such characters can occur).
 */
function encodeJson(body, noCharset = false) {
  const text = JSON.stringify(body);
  if (!noCharset) return { type: 'application/json; charset=utf-8', bytes: Buffer.from(text, 'utf8') };
  const latin1 = text.replace(/[\u0100-\uffff]/g, (c) => `\\u${c.charCodeAt(0).toString(16).padStart(4, '0')}`);
  return { type: 'application/json', bytes: Buffer.from(latin1, 'latin1') };
}

function sendJson(res, status, body, { noCharset = false, headers = {} } = {}) {
  const { type, bytes } = encodeJson(body, noCharset);
  res.writeHead(status, {
    'Content-Type': type,
    'Content-Length': bytes.length,
    'Cache-Control': 'no-store',
    ...headers,
  });
  res.end(bytes);
}

/**
 * Reads the whole body, refusing more than `limit` bytes with 413.
 *
 * A body that is too large is still read to its end (and thrown away) before
 * the 413 goes out: answering and closing while the client is still sending
 * makes the peer's TCP stack reset the connection, and the client would see
 * a reset instead of the answer. Past DRAIN_LIMIT we stop being polite and
 * close at once.
 */
function readBody(req, limit = MAX_BODY_BYTES) {
  const tooLarge = (close) =>
    new HttpError(413, `Request body larger than ${limit} bytes`, close ? { Connection: 'close' } : {});
  return new Promise((resolve, reject) => {
    const declared = Number(req.headers['content-length']);
    if (Number.isFinite(declared) && declared > DRAIN_LIMIT) {
      reject(tooLarge(true));
      return;
    }
    const chunks = [];
    let size = 0;
    let settled = false;
    const settle = (fn, value) => {
      if (!settled) {
        settled = true;
        fn(value);
      }
    };
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > DRAIN_LIMIT) settle(reject, tooLarge(true));
      else if (size <= limit) chunks.push(chunk);
    });
    req.on('end', () => (size > limit ? settle(reject, tooLarge(false)) : settle(resolve, Buffer.concat(chunks))));
    req.on('error', (err) => settle(reject, err));
  });
}

const utf8 = new TextDecoder('utf-8', { fatal: true });

/**
 * Reads a POST body: declared as JSON in UTF-8, valid UTF-8, and a JSON
 * object. 400 for anything else. The body is read to its end first, so the
 * refusal reaches a client that is still sending.
 */
async function readJsonObject(req) {
  const raw = await readBody(req);
  try {
    checkContentType(req.headers['content-type']);
  } catch (err) {
    throw new HttpError(400, err.message);
  }
  let value;
  try {
    value = JSON.parse(utf8.decode(raw));
  } catch {
    throw new HttpError(400, 'Request body is not valid JSON in UTF-8');
  }
  if (value === null || typeof value !== 'object' || Array.isArray(value)) {
    throw new HttpError(400, 'Request body must be a JSON object');
  }
  return value;
}

/**
 * Builds the request listener for the REST interface.
 * `log` gets one line per handled request outcome worth noting; it never
 * receives a request body, so secrets cannot reach the log.
 * `noCharset`: answer JSON without a charset parameter (in ISO-8859-1), so
 * that a client's decoding of such answers can be tried end to end.
 * `answerDelay` (path → a promise or null), asked as each request arrives:
 * the request is handled at once, and its answer waits for the promise (a
 * test switch that makes the server slow to answer).
 */
function createApiHandler({ accounts, transfers, timer36 = {}, zozerozid = null, roulette = null, log = () => {}, noCharset = false, answerDelay = () => null }) {
  // Each route: method, exact path (or a pattern whose first group is the
  // id segment), the query parameters and body members it takes, and the
  // handler (body, query, id) → the JSON answer. The paths are exactly the
  // ones the client sends: no trailing-slash variants.
  const routes = [];
  const post = (path, shape, handler) => routes.push({ method: 'POST', path, query: {}, body: shape, handler });
  const get = (path, query, handler) => routes.push({ method: 'GET', path, query, handler });

  post('/api/login', SHAPES.login, async (body) => {
    const answer = await accounts.login(body);
    // Only names of real accounts reach the log: a player who typed a
    // password into the name field must not find it there.
    const known = accounts.byUsername(body.username);
    const who = known ? known.username : '(unknown user)';
    log(answer.success ? `login ok: ${who} (id ${answer.id}) on device ${answer.device_id}` : `login refused: ${who}: ${answer.message}`);
    return answer;
  });
  // The id is the rest of the path, percent-encoded by the client; it is
  // text like every user id the client sends.
  get(/^\/api\/profile\/([^/]+)$/, {}, async (body, q, id) => accounts.profile(id));

  if (transfers) {
    post('/api/transferAmount', SHAPES.transferAmount, (body) => transfers.send(body));
    get('/api/recieverTransferAmountList', SHAPES.userQuery, async (body, q) => transfers.receivedList(q.get('user_id')));
    get('/api/senderTransferList', SHAPES.userQuery, async (body, q) => transfers.sentList(q.get('user_id')));
    post('/api/recieve_reject_amount', SHAPES.recieve_reject_amount, async (body) => transfers.receiveOrReject(body));
    post('/api/cancelTransferBySender', SHAPES.cancelTransferBySender, async (body) => transfers.cancelBySender(body));
  }

  // The Timer 36 games share one set of endpoints under their own prefixes.
  for (const [prefix, game] of [
    ['divi_36', timer36.divi36],
    ['zevar_36', timer36.zevar36],
  ]) {
    if (!game) continue;
    post(`/api/${prefix}_bet`, SHAPES.bet, async (body) => game.placeBets(body));
    get(`/api/${prefix}_last_result`, SHAPES.userQuery, async (body, q) => game.lastResult(q.get('user_id')));
    get(`/api/${prefix}_bet_history`, SHAPES.historyQuery, async (body, q) => game.betHistory(q.get('user_id'), q.get('limit')));
  }

  if (zozerozid) {
    post('/api/zoz_erozid_bet', SHAPES.zozBet, async (body) => zozerozid.placeBets(body));
    post('/api/takeamount', SHAPES.takeAmount, async (body) => zozerozid.takeAmount(body));
    get('/api/fun_last_result', SHAPES.userQuery, async (body, q) => zozerozid.lastResult(q.get('user_id')));
    get('/api/fun_bet_history', SHAPES.historyQuery, async (body, q) => zozerozid.betHistory(q.get('user_id'), q.get('limit')));
  }

  // The roulette's own endpoint names.
  if (roulette) {
    post('/api/funroulet36_bet', SHAPES.bet, async (body) => roulette.placeBets(body));
    get('/api/funroulette_last13_result', SHAPES.userQuery, async (body, q) => roulette.lastResult(q.get('user_id')));
    get('/api/funroulet_bet_history', SHAPES.historyQuery, async (body, q) => roulette.betHistory(q.get('user_id'), q.get('limit')));
  }

  const matchPath = (route, path) => {
    if (typeof route.path === 'string') return route.path === path ? [] : null;
    const m = path.match(route.path);
    return m ? [decodeSegment(m[1])] : null;
  };

  return async function handle(req, res) {
    const [path, search = ''] = (req.url || '/').split(/\?(.*)/s);
    const query = new URLSearchParams(search);
    const held = answerDelay(path);
    const send = async (status, body, headers) => {
      if (held) await held;
      if (!res.headersSent && !res.destroyed) sendJson(res, status, body, { noCharset, headers });
    };
    try {
      const matching = routes.map((r) => [r, matchPath(r, path)]).filter(([, args]) => args !== null);
      if (matching.length === 0) throw new HttpError(404, 'Not found');
      const found = matching.find(([r]) => r.method === req.method);
      if (!found) throw new HttpError(405, 'Method not allowed', { Allow: matching.map(([r]) => r.method).join(', ') });
      const [route, args] = found;
      if (args.includes(null)) throw new HttpError(400, 'The user id in the path is not valid percent-encoded UTF-8');
      // The body is read before anything is refused, so that the answer
      // reaches a client that is still sending.
      const body = route.body ? await readJsonObject(req) : undefined;
      try {
        checkQuery(query, route.query);
        if (route.body) checkBody(body, route.body);
      } catch (err) {
        if (err instanceof ShapeError) throw new HttpError(400, err.message);
        throw err;
      }
      const answer = await route.handler(body, query, ...args);
      await send(200, answer);
    } catch (err) {
      if (res.headersSent) return;
      if (!(err instanceof HttpError)) {
        log(`internal error on ${req.method} ${path}: ${err && err.stack ? err.stack : err}`);
        err = new HttpError(500, 'Internal server error');
      } else {
        // One line per refused request, naming what was wrong; never the body.
        log(`refused ${req.method} ${path}: ${err.status} ${err.message}`);
      }
      await send(err.status, { success: false, message: err.message }, err.headers);
    }
  };
}

/** A percent-encoded path segment as text; null when it does not decode. */
function decodeSegment(s) {
  try {
    return decodeURIComponent(s);
  } catch {
    return null;
  }
}

module.exports = { createApiHandler, readBody, readJsonObject, encodeJson, sendJson, HttpError, MAX_BODY_BYTES };
