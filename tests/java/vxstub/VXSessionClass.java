package vxstub;

import jakarta.servlet.http.HttpSession;

/** The user's session. */
public class VXSessionClass {
    public VXSessionClass(HttpSession session) {
    }
}
