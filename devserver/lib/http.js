'use strict';

// The REST side: a small router for JSON endpoints under /api/.
//
// Every answer the client is meant to read is a 200 with a JSON body that
// carries its own `success`; HTTP errors are kept for requests that are
// malformed as HTTP (400 bad JSON, 404 unknown path, 405 wrong method,
// 413 body too large), and those carry short bodies for a human to read.

const MAX_BODY_BYTES = 64 * 1024;
const DRAIN_LIMIT = 4 * 1024 * 1024;

class HttpError extends Error {
  constructor(status, message, headers = {}) {
    super(message);
    this.status = status;
    this.headers = headers;
  }
}

function sendJson(res, status, body) {
  const text = JSON.stringify(body);
  res.writeHead(status, {
    'Content-Type': 'application/json; charset=utf-8',
    'Content-Length': Buffer.byteLength(text),
    'Cache-Control': 'no-store',
  });
  res.end(text);
}

function sendText(res, status, text, headers = {}) {
  res.writeHead(status, {
    'Content-Type': 'text/plain; charset=utf-8',
    'Content-Length': Buffer.byteLength(text),
    ...headers,
  });
  res.end(text);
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

/** Reads a JSON object body; 400 for anything that is not one. */
async function readJsonObject(req) {
  const raw = await readBody(req);
  let value;
  try {
    value = JSON.parse(raw.toString('utf8'));
  } catch {
    throw new HttpError(400, 'Request body is not valid JSON');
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
 */
function createApiHandler({ accounts, transfers, timer36 = {}, log = () => {} }) {
  // [method, pattern, handler(req, match, query)] → resolves to the JSON answer.
  const routes = [
    [
      'POST',
      /^\/api\/login\/?$/,
      async (req) => {
        const body = await readJsonObject(req);
        const answer = await accounts.login(body);
        // Only names of real accounts reach the log: a player who typed a
        // password into the name field must not find it there.
        const known = accounts.byUsername(body.username);
        const who = known ? known.username : '(unknown user)';
        log(answer.success ? `login ok: ${who} (id ${answer.id}) on device ${answer.device_id}` : `login refused: ${who}: ${answer.message}`);
        return answer;
      },
    ],
    ['GET', /^\/api\/profile\/([^/]*)\/?$/, async (req, m) => accounts.profile(decodeSegment(m[1]))],
  ];

  if (transfers) {
    routes.push(
      ['POST', /^\/api\/transferAmount\/?$/, async (req) => transfers.send(await readJsonObject(req))],
      ['GET', /^\/api\/recieverTransferAmountList\/?$/, async (req, m, q) => transfers.receivedList(q.get('user_id'))],
      ['GET', /^\/api\/senderTransferList\/?$/, async (req, m, q) => transfers.sentList(q.get('user_id'))],
      ['POST', /^\/api\/recieve_reject_amount\/?$/, async (req) => transfers.receiveOrReject(await readJsonObject(req))],
      ['POST', /^\/api\/cancelTransferBySender\/?$/, async (req) => transfers.cancelBySender(await readJsonObject(req))],
    );
  }

  // The Timer 36 games share one set of endpoints under their own prefixes.
  for (const [prefix, game] of [
    ['divi_36', timer36.divi36],
    ['zevar_36', timer36.zevar36],
  ]) {
    if (!game) continue;
    routes.push(
      ['POST', new RegExp(`^/api/${prefix}_bet/?$`), async (req) => game.placeBets(await readJsonObject(req))],
      ['GET', new RegExp(`^/api/${prefix}_last_result/?$`), async (req, m, q) => game.lastResult(q.get('user_id'))],
      ['GET', new RegExp(`^/api/${prefix}_bet_history/?$`), async (req, m, q) => game.betHistory(q.get('user_id'), q.get('limit'))],
    );
  }

  return async function handle(req, res) {
    const [path, search = ''] = (req.url || '/').split(/\?(.*)/s);
    const query = new URLSearchParams(search);
    try {
      const matching = routes.filter(([, re]) => re.test(path));
      if (matching.length === 0) throw new HttpError(404, 'Not found');
      const route = matching.find(([method]) => method === req.method);
      if (!route) throw new HttpError(405, 'Method not allowed', { Allow: matching.map(([m]) => m).join(', ') });
      const answer = await route[2](req, path.match(route[1]), query);
      if (!res.headersSent) sendJson(res, 200, answer);
    } catch (err) {
      if (res.headersSent) return;
      if (!(err instanceof HttpError)) {
        log(`internal error on ${req.method} ${path}: ${err && err.stack ? err.stack : err}`);
        err = new HttpError(500, 'Internal server error');
      }
      if (err.status === 400 || err.status === 413) {
        sendText(res, err.status, err.message, err.headers);
      } else {
        res.setHeader('Cache-Control', 'no-store');
        for (const [k, v] of Object.entries(err.headers)) res.setHeader(k, v);
        sendJson(res, err.status, { success: false, message: err.message });
      }
    }
  };
}

function decodeSegment(s) {
  try {
    return decodeURIComponent(s);
  } catch {
    return '';
  }
}

module.exports = { createApiHandler, readBody, readJsonObject, sendJson, sendText, HttpError, MAX_BODY_BYTES };
