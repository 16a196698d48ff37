package org.omg.CORBA;

/** Root of remote object references; Java 17 no longer ships the CORBA packages. */
public interface Object {
}
