// The studio's server. Paths are relative to the application's address,
// which carries the run's access token.

export class ApiError extends Error {
  constructor(status, body) {
    super(body && body.error ? body.error : 'the studio answered ' + status);
    this.status = status;
    this.body = body || {};
  }
}

async function answer(response) {
  let body = null;
  try {
    body = await response.json();
  } catch (e) {
    body = null;
  }
  if (!response.ok) throw new ApiError(response.status, body);
  return body;
}

export async function get(path, params = {}) {
  const query = new URLSearchParams(params).toString();
  return answer(await fetch('api/' + path + (query ? '?' + query : ''), {cache: 'no-store'}));
}

export async function post(path, body) {
  return answer(await fetch('api/' + path, {
    method: 'POST',
    headers: {'Content-Type': 'application/json'},
    body: JSON.stringify(body),
  }));
}

export function designUrl(path, revision) {
  return 'design/' + path.split('/').map(encodeURIComponent).join('/') + '?v=' + revision;
}
