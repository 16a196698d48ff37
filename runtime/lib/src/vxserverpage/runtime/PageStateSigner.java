package vxserverpage.runtime;

import java.nio.charset.StandardCharsets;
import java.security.GeneralSecurityException;
import java.security.MessageDigest;
import java.security.SecureRandom;
import java.util.Base64;
import javax.crypto.Mac;
import javax.crypto.SecretKey;

/**
 * Signs the page state that the browser carries between a page and its post-back, with
 * HMAC-SHA256 under the site's key, and verifies it when it comes back. The token is the
 * state's text and its signature, each in URL-safe Base64, joined by a dot. The key comes
 * from a setting ({@link RuntimeSettings}); there is no built-in key.
 */
public final class PageStateSigner {
    /** The shortest key accepted: as long as the HMAC-SHA256 output. */
    public static final int MIN_KEY_BYTES = 32;
    private static final String ALGORITHM = "HmacSHA256";

    private final SecretKey key;
    // A Mac is costly to look up and key, and not safe to share: each thread keeps its own.
    private final ThreadLocal<Mac> macs = ThreadLocal.withInitial(this::newMac);

    /**
     * @throws IllegalArgumentException when the key is shorter than {@link #MIN_KEY_BYTES}
     */
    public PageStateSigner(byte[] key) {
        if (key == null || key.length < MIN_KEY_BYTES) {
            throw new IllegalArgumentException("the page state key must be at least " + MIN_KEY_BYTES + " bytes long");
        }
        this.key = new HmacKey(key.clone());
    }

    /** A signer with a fresh random key, for a site that set none: its states verify until the application stops. */
    public static PageStateSigner withRandomKey() {
        byte[] key = new byte[MIN_KEY_BYTES];
        new SecureRandom().nextBytes(key);
        return new PageStateSigner(key);
    }

    public String sign(String state) {
        byte[] text = state.getBytes(StandardCharsets.UTF_8);
        Base64.Encoder base64 = Base64.getUrlEncoder().withoutPadding();
        return base64.encodeToString(text) + "." + base64.encodeToString(mac(text));
    }

    /**
     * The state's text, when the token carries a signature of it under this key.
     *
     * @throws PageStateException when the token is malformed or its signature does not match
     */
    public String verify(String token) throws PageStateException {
        int dot = token == null ? -1 : token.indexOf('.');
        if (dot < 0) throw new PageStateException("the page state is not signed");
        byte[] text;
        byte[] signature;
        try {
            Base64.Decoder base64 = Base64.getUrlDecoder();
            text = base64.decode(token.substring(0, dot));
            signature = base64.decode(token.substring(dot + 1));
        } catch (IllegalArgumentException e) {
            throw new PageStateException("the page state is not in Base64");
        }
        if (!MessageDigest.isEqual(signature, mac(text))) {
            throw new PageStateException("the page state's signature does not match it");
        }
        return new String(text, StandardCharsets.UTF_8);
    }

    private byte[] mac(byte[] text) {
        return macs.get().doFinal(text);  // doFinal leaves the Mac keyed and ready for the next text
    }

    private Mac newMac() {
        try {
            Mac mac = Mac.getInstance(ALGORITHM);
            mac.init(key);
            return mac;
        } catch (GeneralSecurityException e) {
            throw new IllegalStateException("HMAC-SHA256 is not available", e);
        }
    }

    /** The site's key in the raw form HMAC takes; its bytes are copied out, never shared. */
    private record HmacKey(byte[] bytes) implements SecretKey {
        @Override
        public String getAlgorithm() {
            return ALGORITHM;
        }

        @Override
        public String getFormat() {
            return "RAW";
        }

        @Override
        public byte[] getEncoded() {
            return bytes.clone();
        }
    }
}
