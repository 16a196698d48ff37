package vxstub;

/** The arguments of a redirect, each a name and a value of any type (a page member's value as it stands). */
public class VXArgClass {
    public VXArgClass() {
    }

    public void addArg(String name, Object value) {
    }
}
