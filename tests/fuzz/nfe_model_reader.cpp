// Fuzz target: the NF-e XML reader on random text and on a valid note with the input spliced in.
// Bad input must end in EVorqDFeException (or a conversion error), never in a crash or a hang.
// The text is read both ways (element index, when it takes the text, and text scans): they
// must give the same model (written back) or the same error. A text the door takes is also read
// from the door's own reading, which must give what the text's way gives of the door's text.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "fiscal_toolkit/security/documento_fiscal.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_reader.h"
#include "nfe_model/nfe_writer.h"
#include "fiscal_toolkit/xml/gerador.h"

#include <cstdlib>
#include <exception>
#include <memory>

namespace {

const char* const MODELO =
    "<nfeProc versao=\"4.00\"><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
    "<infNFe versao=\"4.00\" Id=\"NFe35230511222333000181550010000012341334763256\">"
    "<ide><cUF>35</cUF><cNF>33476325</cNF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie><nNF>1234</nNF>"
    "<dhEmi>2023-05-10T14:30:00-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG>"
    "<NFref><refNFP><cUF>35</cUF><AAMM>2301</AAMM><CPF>11144477735</CPF><IE>1</IE><mod>04</mod><serie>0</serie>"
    "<nNF>1</nNF></refNFP></NFref></ide>"
    "<emit><CNPJ>11222333000181</CNPJ><xNome>EMITENTE</xNome><enderEmit><xLgr>RUA</xLgr><cMun>3550308</cMun>"
    "</enderEmit><CRT>1</CRT></emit>"
    "<dest><CPF>11144477735</CPF><xNome>CLIENTE &amp; CIA</xNome><enderDest><xLgr>AV</xLgr></enderDest></dest>"
    "<autXML><CNPJ>11222333000181</CNPJ></autXML>"
    "<det nItem=\"1\"><prod><cProd>1</cProd><CFOP>5102</CFOP><qCom>1.0000</qCom><vProd>10.00</vProd>"
    "<DI><nDI>1</nDI><dDI>2023-01-01</dDI><adi><nAdicao>1</nAdicao></adi></DI>"
    "<rastro><nLote>L</nLote><dFab>2023-01-01</dFab></rastro><comb><cProdANP>1</cProdANP><UFCons>SP</UFCons>"
    "<encerrante><nBico>1</nBico></encerrante></comb></prod>"
    "<imposto><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>"
    "<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI><PIS><PISNT><CST>07</CST></PISNT></PIS></imposto>"
    "<impostoDevol><pDevol>1.00</pDevol><IPI><vIPIDevol>1.00</vIPIDevol></IPI></impostoDevol></det>"
    "<total><ICMSTot><vNF>10.00</vNF></ICMSTot><ISSQNtot><vServ>1</vServ><dCompet>2023-01-01</dCompet></ISSQNtot></total>"
    "<transp><modFrete>9</modFrete><retTransp><cMunFG>3550308</cMunFG></retTransp><vol><qVol>1</qVol>"
    "<lacres><nLacre>1</nLacre></lacres></vol></transp>"
    "<cobr><dup><nDup>1</nDup><dVenc>2023-02-01</dVenc><vDup>10.00</vDup></dup></cobr>"
    "<pag><detPag><tPag>03</tPag><vPag>10.00</vPag><card><tpIntegra>1</tpIntegra></card></detPag><vTroco>0</vTroco></pag>"
    "<infAdic><obsCont xCampo='a'><xTexto>b</xTexto></obsCont></infAdic>"
    "<cana><forDia dia=\"1\"><qtde>1</qtde></forDia></cana>"
    "</infNFe><infNFeSupl><qrCode><![CDATA[x]]></qrCode></infNFeSupl></NFe>"
    "<protNFe versao=\"4.00\"><infProt><dhRecbto>2023-05-10T14:31:05-03:00</dhRecbto><cStat>100</cStat>"
    "</infProt></protNFe></nfeProc>";

// The model read from texto (or from the door's reading, when given), written back, with the
// fields the writer leaves out; or the error. Null when the door's reading is left to the text.
QString Ler(const QString& texto, bool somentePorTexto, const vorq::TDocumentoFiscal* porta = nullptr)
{
    TNFe nfe;
    TNFeR leitor(nfe);
    leitor.SomentePorTexto = somentePorTexto;
    leitor.Leitor().Arquivo = texto;
    try {
        if (!porta)
            leitor.LerXml();
        else if (!leitor.LerPlano(*porta->Leitura(), porta->Texto()))
            return QString();
    } catch (const EVorqDFeException& e) {
        return QStringLiteral("erro: ") + e.Message();
    } catch (const std::invalid_argument& e) {
        return QStringLiteral("erro: ") + QString::fromUtf8(e.what());
    }
    QString r;
    try {
        TNFeW w(nfe);
        w.GerarXml();
        r = w.Gerador().ArquivoFormatoXML;
    } catch (const std::exception& e) {
        r = QStringLiteral("erro ao escrever: ") + QString::fromUtf8(e.what());
    }
    const QStringList partes = {nfe.signature.URI, nfe.signature.DigestValue, nfe.signature.SignatureValue,
                                nfe.signature.X509Certificate, nfe.infNFeSupl.qrCode, nfe.infNFeSupl.urlChave,
                                nfe.procNFe.chNFe, nfe.procNFe.nProt, nfe.procNFe.dhRecbto.toString(Qt::ISODate),
                                QString::number(nfe.procNFe.cStat), nfe.procNFe.xMotivo};
    return r + QLatin1Char('|') + partes.join(QLatin1Char('|'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    const QString entrada = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString texto;
    if (size > 2 && data[0] % 2 == 0) {
        // splice the input into the valid note at a position chosen by the next two bytes
        texto = QString::fromLatin1(MODELO);
        const int pos = ((data[1] << 8) | data[2]) % (texto.size() + 1);
        texto.insert(pos, entrada.mid(3));
    } else {
        texto = entrada;
    }
    if (Ler(texto, false) != Ler(texto, true))
        abort();
    std::unique_ptr<vorq::TDocumentoFiscal> porta;
    try {
        porta = std::make_unique<vorq::TDocumentoFiscal>(texto.toUtf8());
    } catch (const EVorqDFeException&) {
        return 0;
    }
    if (porta->Leitura()) {
        const QString lido = Ler(QString(), false, porta.get());
        if (!lido.isNull() && lido != Ler(QString::fromUtf8(porta->Texto()), false))
            abort();
    }
    return 0;
}
