package org.omg.CORBA;

/**
 * Root of remote object references. Java 17 no longer ships the CORBA packages, and the
 * generated page narrows a component through it ({@code Helper.narrow((org.omg.CORBA.Object) o)}),
 * so the runtime brings this one type; a component's interface extends it.
 */
public interface Object {
}
