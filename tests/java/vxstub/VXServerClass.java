package vxstub;

/** Server-wide services of one request. */
public class VXServerClass {
    public VXServerClass(VXDocumentClass document) {
    }
}
