'use strict';

// The Socket.IO side: timer broadcasts and the single-device check.

const { ShapeError, SHAPES, checkBody } = require('./validate');

const DEVICE_EVENT = 'getDeviceId';

function userRoom(id) {
  return `user:${id}`;
}

/**
 * The "getDeviceId" request: one argument, an object whose only member is
 * `user_id`, text or null. Returns the error text for anything else, which
 * names what is wrong.
 */
function deviceRequestError(args) {
  if (args.length !== 1) return `"${DEVICE_EVENT}" takes one argument, got ${args.length}`;
  const [payload] = args;
  if (payload === null || typeof payload !== 'object' || Array.isArray(payload)) {
    return `"${DEVICE_EVENT}" payload must be an object, not ${Array.isArray(payload) ? 'a list' : payload === null ? 'null' : typeof payload}`;
  }
  try {
    checkBody(payload, SHAPES.deviceCheck);
  } catch (err) {
    if (err instanceof ShapeError) return err.message;
    throw err;
  }
  return null;
}

/**
 * Wires the round engines and the device check onto a Socket.IO server.
 *
 * Ticks go to every connected socket as JSON text, whatever the socket asked
 * for: the clients filter by event name.
 *
 * Device check: a socket emits "getDeviceId" with { user_id } (text or null).
 * It is answered on the same event with { device_id } when the account exists
 * and has been bound by a login since the server started, and with {}
 * otherwise (no device_id, which the client treats as "nothing to do"). A
 * request of another shape (JSON text, a numeric id, other members) is
 * answered with { message } naming what is wrong, logged, and changes
 * nothing, not even which account the socket watches. The socket then
 * watches that account: each later login from another device pushes the new
 * { device_id } to it. A socket watches one account at a time, the last one
 * it asked about.
 */
function attachLive(io, { accounts, engines, passTick = () => true, log = () => {} }) {
  for (const engine of engines) {
    engine.on('tick', ({ event, timerBetTime, timerStatus }) => {
      if (!passTick()) return;
      io.emit(event, JSON.stringify({ timerBetTime, timerStatus }));
    });
  }

  const onBound = ({ id, deviceId }) => {
    io.to(userRoom(id)).emit(DEVICE_EVENT, { device_id: deviceId });
  };
  accounts.on('deviceBound', onBound);

  io.on('connection', (socket) => {
    socket.on(DEVICE_EVENT, (...args) => {
      const error = deviceRequestError(args);
      if (error) {
        log(`refused ${DEVICE_EVENT} from socket ${socket.id}: ${error}`);
        socket.emit(DEVICE_EVENT, { message: error });
        return;
      }
      const userId = args[0].user_id;
      const account = userId === null ? undefined : accounts.byId(userId);
      if (socket.data.watching !== undefined) socket.leave(userRoom(socket.data.watching));
      socket.data.watching = undefined;
      if (!account) {
        socket.emit(DEVICE_EVENT, {});
        return;
      }
      socket.data.watching = account.id;
      socket.join(userRoom(account.id));
      socket.emit(DEVICE_EVENT, account.device_id ? { device_id: account.device_id } : {});
    });
    socket.on('error', (err) => log(`socket ${socket.id}: ${err.message}`));
  });

  return () => accounts.off('deviceBound', onBound);
}

module.exports = { attachLive, DEVICE_EVENT };
