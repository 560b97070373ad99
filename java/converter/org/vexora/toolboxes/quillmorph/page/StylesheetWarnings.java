package org.vexora.toolboxes.quillmorph.page;

import com.icl.saxon.Context;

import java.util.Set;

import org.vexora.toolboxes.quillmorph.core.NearestName;

import static org.vexora.toolboxes.quillmorph.core.Translations.say;

/**
 * Warnings that the stylesheet layer gives about the page being converted,
 * one method each, so that their words are in the catalogue. Each adds one
 * PAGE:LINE: warning: TEXT of the context node's line and returns the
 * empty string.
 */
public final class StylesheetWarnings {
    private StylesheetWarnings() {
    }

    public static String addressNotWritten(Context context, String address, String refusal) {
        return warn(context, say("the address %s is not written, %s; the text stays", address, refusal));
    }

    public static String languageNotHighlighted(Context context, String language) {
        String nearest = NearestName.of(language, Set.of("vexora"));
        return warn(context, nearest != null
            ? say("listings in the language %s are not highlighted; only vexora is: did you mean vexora?", language)
            : say("listings in the language %s are not highlighted; only vexora is", language));
    }

    /** kind is the media object's: image, video or audio. */
    public static String remoteMedia(Context context, String kind, String address) {
        String text = kind.equals("video")
            ? say("the video %s is on another server and is not loaded when the page is read: it is a link to its "
                + "address", address)
            : kind.equals("audio")
            ? say("the audio %s is on another server and is not loaded when the page is read: it is a link to its "
                + "address", address)
            : say("the image %s is on another server and is not loaded when the page is read: it is a link to its "
                + "address", address);
        return warn(context, text);
    }

    public static String imageContentNotWritten(Context context, String fileref) {
        return warn(context, say("the content of the imagedata of %s is not written: the image is the file it names",
            fileref));
    }

    public static String noAlternative(Context context, String fileref) {
        return warn(context, say("the image %s has no text alternative (alt or textobject); its file name stands in",
            fileref));
    }

    public static String widthNotWritten(Context context, String width, String fileref) {
        return warn(context, say("the width %s of the image %s is not written: HTML takes a number of pixels only",
            width, fileref));
    }

    public static String contentMathDropped(Context context, String element) {
        return warn(context, say("the MathML element %s is dropped with its content: only presentation MathML is "
            + "written", element));
    }

    /** element is presentation MathML that MathML Core, what browsers show, leaves out. */
    public static String presentationMathDropped(Context context, String element) {
        return warn(context, element.equals("mfenced")
            ? say("the MathML element mfenced is dropped with its content: MathML Core, the MathML browsers show, "
                + "leaves it out; write its fences and separators as mo elements in an mrow")
            : say("the MathML element %s is dropped with its content: MathML Core, the MathML browsers show, leaves "
                + "it out", element));
    }

    public static String mathAttributeDropped(Context context, String attribute, String element) {
        return warn(context, say("the attribute %s of the MathML element %s is dropped: only presentation attributes "
            + "are written", attribute, element));
    }

    public static String remarkNotPublished(Context context) {
        return warn(context, say("a remark is not published"));
    }

    public static String includeNotFollowed(Context context) {
        return warn(context, say("the processing instruction dbhtml-include is not followed: a page includes no file"));
    }

    public static String olinkNotFollowed(Context context, String document, String target) {
        return warn(context, say("the olink to %s#%s is not followed: no olink database is read; its text stays",
            document, target));
    }

    public static String emptyBibliographyEntry(Context context, String id) {
        return warn(context, say("the bibliography entry %s is empty: entries come from the page, no collection is "
            + "read", id));
    }

    public static String xincludeNotFollowed(Context context, String href) {
        return warn(context, say("the xi:include of %s is not followed: a page is read as one file, and what it "
            + "names is not shown (its xi:fallback, if it has one, is)", href));
    }

    public static String textFileNotInserted(Context context, String file) {
        return warn(context, say("the text file %s is not inserted: a page includes no file", file));
    }

    public static String chunkNotWritten(Context context, String file) {
        return warn(context, say("the file %s is not written: a conversion writes only the page and its images", file));
    }

    public static String inlineSvgNotWritten(Context context, String element) {
        return warn(context, say("the inline SVG element %s is not written with its content: an SVG picture goes "
            + "through imagedata", element));
    }

    private static String warn(Context context, String text) {
        PageContext.of(context).warn(context, text);
        return "";
    }
}
