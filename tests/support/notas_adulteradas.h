#pragma once
// The one table of a supplier's authorised note as an outsider could hand it on: content put
// before, after and inside the signed element, a second or nested issuer, a CNPJ in another
// namespace, names in another letter case, unknown elements and attributes, a second digest, issue
// time or total inside the signed element, a certificate not valid when the note was issued or
// received, one not for signing, one of an authority the office does not trust; and the
// untampered note. Every reader of outside signed documents runs it: each row
// with the message its verification gives (the start of it where it carries dates).
#include "support/assinatura_teste.h"
#include "support/sefaz_stub.h"
#include "support/test_certs.h"

#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <functional>

namespace zeltest {

struct NotaAdulterada {
    const char* nome;
    QByteArray xml;     // the nfeProc: the signed note and the authority's protocol
    QString chave;
    bool comListaDeAC;  // the office names its trusted authorities (the test CA)
    QString erro;       // the verification's message, or its start; empty: the note holds
};

// The first item's tax group nome written as holding grupo: its content replaced; else put after the
// ICMS, or in a tax group of its own (with the ICMS situation icms) when the item has none.
inline QByteArray GrupoDoImposto(QByteArray x, const char* nome, const QByteArray& grupo, const QByteArray& icms)
{
    const QByteArray abre = QByteArray("<") + nome + '>', fecha = QByteArray("</") + nome + '>';
    if (const qsizetype ini = x.indexOf(abre); ini >= 0)
        return x.replace(ini + abre.size(), x.indexOf(fecha, ini) - ini - abre.size(), grupo);
    if (const qsizetype icmsFim = x.indexOf("</ICMS>"); icmsFim >= 0)
        return x.insert(icmsFim + 7, abre + grupo + fecha);
    const QByteArray imposto = QByteArrayView(nome) == "ICMS" ? abre + grupo + fecha
                                                              : "<ICMS>" + icms + "</ICMS>" + abre + grupo + fecha;
    return x.insert(x.indexOf("</prod>") + 7, "<imposto>" + imposto + "</imposto>");
}

// nota(numero, emissao): the unsigned NFe of the supplier 44555666000181 to the company, numbered
// and dated so; each row gets its own number from primeiro on. With formas, also each value type's
// forms the layout does not admit (for the signature's checks, where they cost little).
inline QList<NotaAdulterada> NotasAdulteradas(const std::function<QByteArray(int, const QDateTime&)>& nota,
                                              int primeiro, bool formas = false)
{
    const CertificadosTeste& certs = certificadosTeste();
    const QDateTime agora = QDateTime::currentDateTime();
    int numero = primeiro;
    const auto substituir = [](QByteArray x, const QByteArray& de, const QByteArray& para) {
        const qsizetype i = x.indexOf(de);
        return i < 0 ? x : x.replace(i, de.size(), para);
    };
    const auto fazer = [&](const char* nome, const QByteArray& certificado, const QDateTime& emissao,
                           const std::function<QByteArray(QByteArray)>& antes,
                           const std::function<QByteArray(QByteArray)>& depois, bool lista, const QString& erro) {
        const QByteArray assinado = AssinarComo(certificado, antes(nota(numero++, emissao)), "NFe", "infNFe");
        const QRegularExpression id("Id=\"NFe([0-9]{44})\""), digest("<DigestValue>([^<]+)</DigestValue>");
        const QString chave = id.match(QString::fromUtf8(assinado)).captured(1);
        const QString valor = digest.match(QString::fromUtf8(assinado)).captured(1);
        const QByteArray proc = "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" + assinado +
                                ProtNFe(chave, 100, QStringLiteral("Autorizado o uso da NF-e"),
                                        QStringLiteral("135260000000001"), valor)
                                    .toUtf8() +
                                "</nfeProc>";
        return NotaAdulterada{nome, depois(proc), chave, lista, erro};
    };
    const auto igual = [](QByteArray x) { return x; };
    const auto inserir = [&](const QByteArray& onde, const QByteArray& texto, bool depoisDoPonto) {
        return [=](QByteArray x) { return substituir(x, onde, depoisDoPonto ? onde + texto : texto + onde); };
    };
    const QByteArray totalFalso = "<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>";
    const QByteArray destFalso = "<dest><CNPJ>99888777000166</CNPJ><xNome>OUTRO</xNome></dest>";
    const QString emitente = QStringLiteral("Erro: O certificado da assinatura (CNPJ 44.555.666/0001-81) ");
    const auto noEmit = [](const QString& elemento) {
        return QStringLiteral("Erro: O elemento %1 não é aceito dentro de <emit> no elemento <infNFe> assinado")
            .arg(elemento);
    };
    // The protocol says the authority received the note then.
    const auto recebidaEm = [](const QDateTime& quando) {
        return [quando](QByteArray x) {
            static const QRegularExpression dh("<dhRecbto>[^<]*</dhRecbto>");
            return QString::fromUtf8(x)
                .replace(dh, QStringLiteral("<dhRecbto>%1</dhRecbto>")
                                 .arg(quando.toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate)))
                .toUtf8();
        };
    };
    const QByteArray dataAntiga = "2020-01-02T10:00:00-03:00";
    const QByteArray resumoFalso = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    QList<NotaAdulterada> r = {
        fazer("intacta", certs.fornecedor.pfx, agora, igual, igual, false, QString()),
        fazer("intacta, com a lista de AC", certs.fornecedor.pfx, agora, igual, igual, true, QString()),
        fazer("total e dest antes do elemento assinado", certs.fornecedor.pfx, agora, igual,
              inserir("<infNFe", totalFalso + destFalso, false), false,
              QStringLiteral("Erro: O elemento <total> não é aceito dentro de <NFe>")),
        fazer("dest depois da assinatura", certs.fornecedor.pfx, agora, igual, inserir("</Signature>", destFalso, true),
              false, QStringLiteral("Erro: O elemento <dest> não é aceito dentro de <NFe>")),
        fazer("total entre a nota e o protocolo", certs.fornecedor.pfx, agora, igual,
              inserir("</NFe>", totalFalso, true), false,
              QStringLiteral("Erro: O elemento <total> não é aceito dentro de <nfeProc>")),
        fazer("valor alterado dentro do elemento assinado", certs.fornecedor.pfx, agora, igual,
              inserir("<vNF>", "1", true), false, QStringLiteral("Erro: Assinatura é inválida")),
        fazer("segundo emit", certs.fornecedor.pfx, agora,
              inserir("</emit>", "<emit><CNPJ>11222333000181</CNPJ><xNome>EMPRESA X</xNome></emit>", true), igual,
              false, QStringLiteral("Erro: O elemento <infNFe> assinado contém mais de um grupo <emit>")),
        fazer("emit aninhado com outro CNPJ", certs.fornecedor.pfx, agora,
              inserir("<emit>", "<emit><CNPJ>11222333000181</CNPJ></emit>", true), igual, false,
              QStringLiteral("Erro: O grupo <emit> aparece dentro de <emit>, fora do seu lugar no elemento <infNFe> "
                             "assinado")),
        fazer("CNPJ de outro namespace antes do verdadeiro", certs.fornecedor.pfx, agora,
              inserir("<emit>", "<CNPJ xmlns=\"urn:outro\">11222333000181</CNPJ>", true), igual, false,
              QStringLiteral("Erro: O elemento <CNPJ> no elemento <infNFe> assinado está no namespace \"urn:outro\", e "
                             "não no namespace http://www.portalfiscal.inf.br/nfe")),
        fazer("certificado vencido na emissão", certs.fornecedorVencido.pfx, agora, igual, igual, false,
              emitente + QStringLiteral("não era válido em ")),
        fazer("certificado vencido hoje, válido na emissão e no recebimento", certs.fornecedorVencido.pfx,
              agora.addDays(-15), igual, recebidaEm(agora.addDays(-15).addSecs(3600)), false, QString()),
        fazer("certificado válido na emissão, vencido no recebimento", certs.fornecedorVencido.pfx, agora.addDays(-15),
              igual, igual, false, emitente + QStringLiteral("não era mais válido em ")),
        fazer("certificado sem uso de chave para assinar", certs.fornecedorSemAssinatura.pfx, agora, igual, igual,
              false, emitente + QStringLiteral("não é de assinatura")),
        fazer("cnpj em minúsculas antes do verdadeiro no emit", certs.fornecedor.pfx, agora,
              inserir("<emit>", "<cnpj>11222333000181</cnpj>", true), igual, false,
              noEmit(QStringLiteral("<cnpj>")) + QStringLiteral(": o leiaute o escreve <CNPJ>")),
        fazer("Cnpj ao lado do verdadeiro no emit", certs.fornecedor.pfx, agora,
              inserir("</CNPJ>", "<Cnpj>11222333000181</Cnpj>", true), igual, false,
              noEmit(QStringLiteral("<Cnpj>")) + QStringLiteral(": o leiaute o escreve <CNPJ>")),
        fazer("dhemi antes do verdadeiro", certs.fornecedor.pfx, agora,
              inserir("<dhEmi>", "<dhemi>" + dataAntiga + "</dhemi>", false), igual, false,
              QStringLiteral("Erro: O elemento <dhemi> não é aceito dentro de <ide> no elemento <infNFe> assinado: o "
                             "leiaute o escreve <dhEmi>")),
        // An element of a later technical note the table does not know: kept, unread, since no
        // reader takes its name.
        fazer("elemento desconhecido no emit, que nenhum leitor lê", certs.fornecedor.pfx, agora,
              inserir("</xNome>", "<xApelido>OUTRO</xApelido>", true), igual, false, QString()),
        fazer("atributo a mais num item", certs.fornecedor.pfx, agora, inserir("nItem=", "origem=\"1\" ", false), igual,
              false,
              QStringLiteral("Erro: O elemento <det> traz o atributo origem, que o leiaute não admite no elemento "
                             "<infNFe> assinado")),
        fazer("atributo cujo valor imita o Id de outra nota", certs.fornecedor.pfx, agora,
              [](QByteArray x) { // after the real one, as a canonical text puts it before it
                  const qsizetype fim = x.indexOf('"', x.indexOf("Id=\"NFe") + 4);
                  return x.insert(fim + 1, " A=\"Id='NFe35260399888777000166550010000009991000000019'\"");
              },
              igual, false,
              QStringLiteral("Erro: O elemento <infNFe> traz o atributo A, que o leiaute não admite no elemento "
                             "<infNFe> assinado")),
        fazer("DigestValue dentro de infAdic", certs.fornecedor.pfx, agora,
              [&](QByteArray x) {
                  const QByteArray digest = "<DigestValue>" + resumoFalso + "</DigestValue>";
                  return x.contains("<infAdic>") ? substituir(x, "<infAdic>", "<infAdic>" + digest)
                                                 : substituir(x, "</infNFe>", "<infAdic>" + digest + "</infAdic></infNFe>");
              },
              igual, false,
              QStringLiteral("Erro: O elemento <DigestValue> não é aceito dentro de <infAdic> no elemento <infNFe> "
                             "assinado")),
        fazer("duas datas de emissão", certs.fornecedor.pfx, agora,
              inserir("</dhEmi>", "<dhEmi>" + dataAntiga + "</dhEmi>", true), igual, false,
              QStringLiteral("Erro: O elemento <ide> contém mais de um elemento <dhEmi>")),
        fazer("dEmi de outro leiaute antes do dhEmi", certs.fornecedor.pfx, agora,
              inserir("<dhEmi>", "<dEmi>2020-01-02</dEmi>", false), igual, false,
              QStringLiteral("Erro: O elemento <dEmi> não é aceito dentro de <ide> no elemento <infNFe> assinado: ele "
                             "é do leiaute até a 2.00, e o documento é da versão ")),
        fazer("segundo vNF no total", certs.fornecedor.pfx, agora, inserir("</vNF>", "<vNF>1.00</vNF>", true), igual,
              false, QStringLiteral("Erro: O elemento <ICMSTot> contém mais de um elemento <vNF>")),
        fazer("certificado de AC fora da lista", certs.fornecedorEstranho.pfx, agora, igual, igual, true,
              emitente + QStringLiteral("não é de uma autoridade certificadora confiável")),
    };

    // Values the readers take, written out of their field's form: each spelling refused, naming the
    // field and the value (a reader used to take them as 0, 10, 10.5 or -10).
    const auto trocarValor = [](const char* campo, const QByteArray& valor) {
        return [=](QByteArray x) {
            const QRegularExpression e(QStringLiteral("<%1>[^<]*</%1>").arg(QLatin1String(campo)));
            const QRegularExpressionMatch m = e.match(QString::fromUtf8(x));
            const QByteArray antes = QString::fromUtf8(x).left(m.capturedStart()).toUtf8();
            return antes + '<' + campo + '>' + valor + "</" + campo + '>' +
                   x.mid(antes.size() + m.captured(0).toUtf8().size());
        };
    };
    const auto campo = [](const char* nome, const char* grupo, const QByteArray& valor, const char* forma) {
        return QStringLiteral("Erro: O campo <%1> de <%2> no elemento <infNFe> assinado tem o valor \"%3\", que não é %4")
            .arg(QLatin1String(nome), QLatin1String(grupo), QString::fromUtf8(valor), QString::fromUtf8(forma));
    };
    const char* decimal13v2 = "um número com até 13 algarismos antes do ponto decimal, sem zeros à esquerda, e 2 casas "
                              "decimais ou nenhuma, sem sinal, espaços nem outras marcas";
    for (const QByteArray& v : {QByteArray("1 0.00"), QByteArray("1.000.00"), QByteArray("\xEF\xBC\x91\xEF\xBC\x90.00"),
                                QByteArray("nan"), QByteArray("inf"), QByteArray("1e308"), QByteArray("1e1"),
                                QByteArray("+10.00"), QByteArray("10,50"), QByteArray("-10.00"), QByteArray("10.123"),
                                QByteArray("12345678901234.00"), QByteArray(""), QByteArray(" 10.00")})
        r << fazer("vNF fora da forma", certs.fornecedor.pfx, agora, trocarValor("vNF", v), igual, false,
                   campo("vNF", "ICMSTot", v, decimal13v2));
    r << fazer("vProd do item negativo", certs.fornecedor.pfx, agora, trocarValor("vProd", "-1234.56"), igual, false,
               campo("vProd", "prod", "-1234.56", decimal13v2));
    // (the layout writes a note's number and series without zeros on the left, a series also as 0)
    for (const QByteArray& v : {QByteArray("1 23"), QByteArray("12A"), QByteArray("+123"), QByteArray("1234567890"),
                                QByteArray("0406"), QByteArray("0"), QByteArray("000000001")})
        r << fazer("nNF fora da forma", certs.fornecedor.pfx, agora, trocarValor("nNF", v), igual, false,
                   campo("nNF", "ide", v, "um número de 1 a 9 algarismos sem zeros à esquerda"));
    for (const QByteArray& v : {QByteArray("01"), QByteArray("00"), QByteArray("1000")})
        r << fazer("série fora da forma", certs.fornecedor.pfx, agora, trocarValor("serie", v), igual, false,
                   campo("serie", "ide", v, "0 ou um número de 1 a 3 algarismos sem zeros à esquerda"));
    for (const QByteArray& v : {QByteArray("3S"), QByteArray("035"), QByteArray("\xEF\xBC\x93\xEF\xBC\x95")})
        r << fazer("cUF fora da forma", certs.fornecedor.pfx, agora, trocarValor("cUF", v), igual, false,
                   campo("cUF", "ide", v, "um número de 2 algarismos"));
    r << fazer("UF em minúsculas", certs.fornecedor.pfx, agora, trocarValor("UF", "sp"), igual, false,
               campo("UF", "enderEmit", "sp", "um código de 2 letras maiúsculas"));
    for (const QByteArray& v : {QByteArray("2026-01-02T10:00:00"), QByteArray("2026-13-02T10:00:00-03:00"),
                                QByteArray("02/01/2026 10:00:00"), QByteArray("2026-01-02T10:00:00.5-03:00")})
        r << fazer("dhEmi fora da forma", certs.fornecedor.pfx, agora, trocarValor("dhEmi", v), igual, false,
                   campo("dhEmi", "ide", v,
                         "uma data e hora AAAA-MM-DDThh:mm:ss com o seu fuso horário (como -03:00)"));
    r << fazer("CNPJ do destinatário com dígito errado", certs.fornecedor.pfx, agora,
               [](QByteArray x) {
                   static const QRegularExpression e("<dest><CNPJ>[0-9]*</CNPJ>");
                   return QString::fromUtf8(x).replace(e, "<dest><CNPJ>11222333000182</CNPJ>").toUtf8();
               },
               igual, false,
               campo("CNPJ", "dest", "11222333000182", "um CNPJ de 14 algarismos com os seus dígitos verificadores"));
    r << fazer("chave do Id com dígito errado", certs.fornecedor.pfx, agora,
               [](QByteArray x) {
                   const qsizetype i = x.indexOf("Id=\"NFe") + 7 + 43;
                   x[i] = x[i] == '0' ? '1' : '0';
                   return x;
               },
               igual, false,
               QStringLiteral("Erro: O atributo Id do elemento <infNFe> assinado traz a chave de acesso "));
    r << fazer("chave do protocolo com dígito errado", certs.fornecedor.pfx, agora, igual,
               [](QByteArray x) {
                   const qsizetype i = x.indexOf("<chNFe>") + 7 + 43;
                   x[i] = x[i] == '0' ? '1' : '0';
                   return x;
               },
               false,
               QStringLiteral("Erro: O campo <chNFe> de <protNFe> tem o valor "));
    r << fazer("protocolo com dhRecbto vazio", certs.fornecedor.pfx, agora, igual,
               [](QByteArray x) {
                   static const QRegularExpression e("<dhRecbto>[^<]*</dhRecbto>");
                   return QString::fromUtf8(x).replace(e, "<dhRecbto></dhRecbto>").toUtf8();
               },
               false,
               QStringLiteral("Erro: O protocolo de autorização (protNFe) não informa quando a SEFAZ recebeu a nota "
                              "(dhRecbto)"));
    r << fazer("protocolo sem dhRecbto", certs.fornecedor.pfx, agora, igual,
               [](QByteArray x) {
                   static const QRegularExpression e("<dhRecbto>[^<]*</dhRecbto>");
                   return QString::fromUtf8(x).remove(e).toUtf8();
               },
               false,
               QStringLiteral("Erro: O protocolo de autorização (protNFe) não informa quando a SEFAZ recebeu a nota "
                              "(dhRecbto)"));

    // One group where the layout has one. An item's tax group is put in when the note has none.
    const auto noImposto = [](const QByteArray& grupo, const QByteArray& antesDe, const QByteArray& completo) {
        return [=](QByteArray x) {
            if (x.contains("<imposto>")) {
                const qsizetype i = x.indexOf(antesDe, x.indexOf("<imposto>"));
                return x.insert(i, grupo);
            }
            return x.insert(x.indexOf("</prod>") + 7, "<imposto>" + completo + "</imposto>");
        };
    };
    const QByteArray icms00 = "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>10.00</vBC><pICMS>18.00</pICMS>"
                              "<vICMS>1.80</vICMS></ICMS00>";
    const QByteArray icms90 = "<ICMS90><orig>0</orig><CST>90</CST><modBC>3</modBC><vBC>10.00</vBC><pICMS>18.00</pICMS>"
                              "<vICMS>9999.99</vICMS></ICMS90>";
    const QByteArray pisNT = "<PISNT><CST>07</CST></PISNT>";
    const QByteArray pisAliq = "<PISAliq><CST>01</CST><vBC>10.00</vBC><pPIS>1.65</pPIS><vPIS>0.17</vPIS></PISAliq>";
    const QByteArray issqn = "<ISSQN><vBC>10.00</vBC><vAliq>5.00</vAliq><vISSQN>0.50</vISSQN><cMunFG>3550308</cMunFG>"
                             "<cListServ>01.01</cListServ><indISS>1</indISS><indIncentivo>2</indIncentivo></ISSQN>";
    r << fazer("dois grupos de situação do ICMS", certs.fornecedor.pfx, agora,
               [&](QByteArray x) {
                   return x.contains("<ICMS>") ? x.insert(x.indexOf("<ICMS>") + 6, icms90)
                                               : noImposto({}, {}, "<ICMS>" + icms90 + icms00 + "</ICMS>")(x);
               },
               igual, false, QStringLiteral("Erro: O elemento <ICMS> traz <ICMS90> e <ICMS"));
    r << fazer("dois grupos do PIS", certs.fornecedor.pfx, agora,
               [&](QByteArray x) {
                   return x.contains("<PIS>") ? x.insert(x.indexOf("<PIS>") + 5, pisNT)
                                              : noImposto({}, {}, "<ICMS>" + icms00 + "</ICMS><PIS>" + pisNT + pisAliq +
                                                                      "</PIS>")(x);
               },
               igual, false, QStringLiteral("Erro: O elemento <PIS> traz <PISNT> e <PIS"));
    r << fazer("ISSQN ao lado do ICMS", certs.fornecedor.pfx, agora,
               noImposto(issqn, "<PIS>", "<ICMS>" + icms00 + "</ICMS>" + issqn), igual, false,
               QStringLiteral("Erro: O elemento <imposto> traz <ICMS> e <ISSQN>, e o leiaute admite só um deles"));
    r << fazer("dois itens de nItem 1", certs.fornecedor.pfx, agora,
               [](QByteArray x) {
                   const qsizetype ini = x.indexOf("<det nItem=\"1\">"), fim = x.indexOf("</det>", ini) + 6;
                   return x.insert(fim, x.mid(ini, fim - ini));
               },
               igual, false,
               QStringLiteral("Erro: O 2º item do elemento <infNFe> assinado traz nItem=\"1\": os itens se numeram "
                              "1, 2, 3 ... na sua ordem"));
    r << fazer("NFref em dois lugares", certs.fornecedor.pfx, agora,
               [](QByteArray x) {
                   const QByteArray ref = "<NFref><refNFe>35260311222333000181550010000000011000000019</refNFe></NFref>";
                   x.insert(x.indexOf("</ide>"), ref);
                   return x.insert(x.indexOf("</nNF>") + 6, ref);
               },
               igual, false,
               QStringLiteral("Erro: O elemento <dhEmi> está fora do seu lugar dentro de <ide>"));
    r << fazer("dois ICMSTot", certs.fornecedor.pfx, agora,
               inserir("</ICMSTot>", "<ICMSTot><vNF>1.00</vNF></ICMSTot>", true), igual, false,
               QStringLiteral("Erro: O elemento <total> contém mais de um elemento <ICMSTot>"));

    // Elements the table does not know: refused when something in them could be read for another.
    const auto desconhecido = [](const char* elemento, const char* grupo, const char* porque) {
        return QStringLiteral("Erro: O elemento <%1> não é aceito dentro de <%2> no elemento <infNFe> assinado: o "
                              "leiaute não o tem nesse lugar, e %3")
            .arg(QLatin1String(elemento), QLatin1String(grupo), QString::fromUtf8(porque));
    };
    r << fazer("nome lido, em outra grafia, dentro de um grupo desconhecido", certs.fornecedor.pfx, agora,
               inserir("</xNome>", "<xInfo><xnome>OUTRO</xnome></xInfo>", true), igual, false,
               desconhecido("xInfo", "emit", "ele traz <xnome>, um nome que se lê dentro de <emit>"));
    r << fazer("grupo desconhecido com um nome lido", certs.fornecedor.pfx, agora,
               inserir("</cProd>", "<gExtra><vProd>1.00</vProd></gExtra>", true), igual, false,
               desconhecido("gExtra", "prod", "ele traz <vProd>, um nome que se lê dentro de <prod>"));
    r << fazer("elemento desconhecido com o nome de um grupo da nota", certs.fornecedor.pfx, agora,
               inserir("</xNome>", "<dup><vDup>1.00</vDup></dup>", true), igual, false,
               desconhecido("dup", "emit", "<dup> é um nome que se lê em todo o documento"));
    r << fazer("elemento desconhecido que começa com total", certs.fornecedor.pfx, agora,
               inserir("</xNome>", "<totalItens>1</totalItens>", true), igual, false,
               desconhecido("totalItens", "emit", "<totalItens> começa com \"total\", onde termina a leitura dos "
                                                  "itens"));
    r << fazer("grupo desconhecido no produto com o vNF do total", certs.fornecedor.pfx, agora,
               inserir("</cProd>", "<gExtra><vNF>1.00</vNF></gExtra>", true), igual, false,
               desconhecido("gExtra", "prod", "ele traz <vNF>, um nome que se lê dentro de <total>"));

    // Each tax group with its own fields, one of each choice, the required ones there.
    const auto noImposto2 = [&](const char* nome, const QByteArray& grupo) {
        return [=](QByteArray x) { return GrupoDoImposto(x, nome, grupo, icms00); };
    };
    const auto comICMS = [&](const QByteArray& situacao) { return noImposto2("ICMS", situacao); };
    const QByteArray icms00ComST = QByteArray(icms00).insert(icms00.indexOf("</ICMS00>"),
                                                             "<modBCST>4</modBCST><vBCST>50.00</vBCST><pICMSST>18.00"
                                                             "</pICMSST><vICMSST>9.00</vICMSST>");
    r << fazer("campos de ST no ICMS00", certs.fornecedor.pfx, agora, comICMS(icms00ComST), igual, false,
               desconhecido("modBCST", "ICMS00", "<modBCST> é um nome que se lê dentro de <ICMS>"));
    r << fazer("CSOSN ao lado do CST", certs.fornecedor.pfx, agora,
               comICMS(QByteArray(icms00).replace("</CST>", "</CST><CSOSN>101</CSOSN>")), igual, false,
               desconhecido("CSOSN", "ICMS00", "<CSOSN> é um nome que se lê dentro de <ICMS>"));
    r << fazer("ICMS do regime normal no ICMSSN102", certs.fornecedor.pfx, agora,
               comICMS("<ICMSSN102><orig>0</orig><CSOSN>102</CSOSN><vICMS>1.80</vICMS></ICMSSN102>"), igual, false,
               desconhecido("vICMS", "ICMSSN102", "<vICMS> é um nome que se lê dentro de <ICMS>"));
    r << fazer("ICMS00 sem a alíquota", certs.fornecedor.pfx, agora,
               comICMS(QByteArray(icms00).replace("<pICMS>18.00</pICMS>", "")), igual, false,
               QStringLiteral("Erro: Falta o elemento <pICMS> em <ICMS00> no elemento <infNFe> assinado"));
    r << fazer("valor no PISNT", certs.fornecedor.pfx, agora,
               noImposto2("PIS", "<PISNT><CST>07</CST><vPIS>1.65</vPIS></PISNT>"), igual, false,
               desconhecido("vPIS", "PISNT", "<vPIS> é um nome que se lê dentro de <PIS>"));
    r << fazer("valor no COFINSNT", certs.fornecedor.pfx, agora,
               noImposto2("COFINS", "<COFINSNT><CST>07</CST><vCOFINS>7.60</vCOFINS></COFINSNT>"), igual, false,
               desconhecido("vCOFINS", "COFINSNT", "<vCOFINS> é um nome que se lê dentro de <COFINS>"));
    r << fazer("valor no IPINT", certs.fornecedor.pfx, agora,
               noImposto2("IPI", "<cEnq>999</cEnq><IPINT><CST>53</CST><vIPI>1.00</vIPI></IPINT>"), igual, false,
               desconhecido("vIPI", "IPINT", "<vIPI> é um nome que se lê dentro de <IPITrib>"));
    r << fazer("PISOutr pela alíquota e pela quantidade", certs.fornecedor.pfx, agora,
               noImposto2("PIS", "<PISOutr><CST>99</CST><vBC>10.00</vBC><pPIS>1.65</pPIS><qBCProd>10.0000</qBCProd>"
                                 "<vAliqProd>0.1000</vAliqProd><vPIS>0.17</vPIS></PISOutr>"),
               igual, false, QStringLiteral("Erro: O elemento <PISOutr> traz <vBC> e <qBCProd>, e o leiaute admite só "
                                            "um deles"));
    // (a name of the layouts before 4.00, in a note of 4.00)
    if (nota(primeiro, agora).contains("versao=\"4.00\""))
        r << fazer("clEnq do leiaute 3.10", certs.fornecedor.pfx, agora,
                   noImposto2("IPI", "<clEnq>99999</clEnq><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT>"), igual, false,
                   QStringLiteral("Erro: O elemento <clEnq> não é aceito dentro de <IPI> no elemento <infNFe> assinado: "
                                  "ele é do leiaute antes da 4.00, e o documento é da versão 4.00"));
    r << fazer("item sem ICMS nem ISSQN", certs.fornecedor.pfx, agora,
               [&](QByteArray x) {
                   const qsizetype ini = x.indexOf("<ICMS>");
                   if (ini >= 0)
                       return x.remove(ini, x.indexOf("</ICMS>", ini) + 7 - ini);
                   return x.insert(x.indexOf("</prod>") + 7, "<imposto><PIS>" + pisNT + "</PIS></imposto>");
               },
               igual, false,
               QStringLiteral("Erro: O elemento <imposto> no elemento <infNFe> assinado não traz nenhum de <ICMS> ou "
                              "<ISSQN>"));
    r << fazer("medicamento ao lado do veículo", certs.fornecedor.pfx, agora,
               inserir("</prod>",
                       "<veicProd><tpOp>1</tpOp><chassi>9BWZZZ377VT004251</chassi></veicProd><med><cProdANVISA>"
                       "1234567890123</cProdANVISA><vPMC>10.00</vPMC></med>",
                       false),
               igual, false, QStringLiteral("Erro: O elemento <prod> traz <veicProd> e <med>, e o leiaute admite só um "
                                            "deles"));

    // Every group with what the layout requires of it, not only the tax groups.
    const auto semCampo = [](const char* grupo, const char* campo) {
        return [=](QByteArray x) {
            const qsizetype g = x.indexOf(QByteArray("<") + grupo + '>');
            const qsizetype fim = x.indexOf(QByteArray("</") + grupo + '>', g);
            const qsizetype i = x.indexOf(QByteArray("<") + campo + '>', g);
            const QByteArray fecha = QByteArray("</") + campo + '>';
            return g < 0 || i < 0 || i > fim ? x : x.remove(i, x.indexOf(fecha, i) + fecha.size() - i);
        };
    };
    const auto falta = [](const char* campo, const char* grupo) {
        return QStringLiteral("Erro: Falta o elemento <%1> em <%2> no elemento <infNFe> assinado")
            .arg(QLatin1String(campo), QLatin1String(grupo));
    };
    r << fazer("emitente sem a inscrição estadual", certs.fornecedor.pfx, agora, semCampo("emit", "IE"), igual, false,
               falta("IE", "emit"));
    r << fazer("item sem o CFOP", certs.fornecedor.pfx, agora, semCampo("prod", "CFOP"), igual, false,
               falta("CFOP", "prod"));
    r << fazer("transporte sem a modalidade do frete", certs.fornecedor.pfx, agora, semCampo("transp", "modFrete"),
               igual, false, falta("modFrete", "transp"));
    // (from 4.00 on pag holds at least one detPag; a note without payment writes one of its own)
    if (nota(primeiro, agora).contains("versao=\"4.00\""))
        r << fazer("pagamento sem nenhum detPag", certs.fornecedor.pfx, agora, semCampo("pag", "detPag"), igual, false,
                   falta("detPag", "pag"));
    // A name of the layout out of the groups that have it, though no reader takes it there.
    const auto foraDoLugar = [](const char* elemento, const char* grupo, const char* lugares) {
        return QStringLiteral("Erro: O elemento <%1> não é aceito dentro de <%2> no elemento <infNFe> assinado: é um "
                              "nome do leiaute, que o tem só dentro de %3")
            .arg(QLatin1String(elemento), QLatin1String(grupo), QString::fromUtf8(lugares));
    };
    r << fazer("desoneração do ICMS ST no ICMS00", certs.fornecedor.pfx, agora,
               comICMS(QByteArray(icms00).replace("</ICMS00>", "<vICMSSTDeson>1.00</vICMSSTDeson><motDesICMSST>3"
                                                               "</motDesICMSST></ICMS00>")),
               igual, false, foraDoLugar("vICMSSTDeson", "ICMS00", "<ICMS10>, <ICMS70> e <ICMS90>"));
    r << fazer("contato do responsável técnico no emitente", certs.fornecedor.pfx, agora,
               inserir("</xNome>", "<xContato>FULANO</xContato>", true), igual, false,
               foraDoLugar("xContato", "emit", "<infRespTec>"));
    // The tax reform's fields by their published types (in a note of 4.00, whose layout has them).
    if (nota(primeiro, agora).contains("versao=\"4.00\"")) {
        r << fazer("CST do IBS e da CBS fora do tipo", certs.fornecedor.pfx, agora,
                   inserir("</imposto>", "<IBSCBS><CST>00</CST><cClassTrib>000001</cClassTrib></IBSCBS>", false), igual,
                   false, campo("CST", "IBSCBS", "00", "um número de 3 algarismos"));
        r << fazer("tipo do ente governamental fora da lista", certs.fornecedor.pfx, agora,
                   inserir("</ide>", "<gCompraGov><tpEnteGov>5</tpEnteGov><pRedutor>10.0000</pRedutor><tpOperGov>1"
                                     "</tpOperGov></gCompraGov>", false),
                   igual, false, campo("tpEnteGov", "gCompraGov", "5", "um dos valores 1, 2, 3, 4"));
        r << fazer("valor do item fora do tipo", certs.fornecedor.pfx, agora,
                   inserir("</det>", "<vItem>101.0</vItem>", false), igual, false,
                   campo("vItem", "det", "101.0", decimal13v2));
        r << fazer("dois modos de tributar o IBS e a CBS", certs.fornecedor.pfx, agora,
                   inserir("</imposto>", "<IBSCBS><CST>800</CST><cClassTrib>800001</cClassTrib><gTransfCred><vIBS>1.00"
                                         "</vIBS><vCBS>1.00</vCBS></gTransfCred><gAjusteCompet><competApur>2026-01"
                                         "</competApur><vIBS>1.00</vIBS><vCBS>1.00</vCBS></gAjusteCompet></IBSCBS>",
                           false),
                   igual, false,
                   QStringLiteral("Erro: O elemento <IBSCBS> traz <gTransfCred> e <gAjusteCompet>, e o leiaute admite "
                                  "só um deles"));
    }
    // The authority's protocol: its number and the digest it saw, in their forms and places.
    const auto noProtocolo = [](const char* de, const QByteArray& para) {
        return [=](QByteArray x) {
            const QRegularExpression e(QString::fromUtf8(de));
            const qsizetype prot = x.indexOf("<protNFe");
            return x.left(prot) + QString::fromUtf8(x.mid(prot)).replace(e, QString::fromUtf8(para)).toUtf8();
        };
    };
    r << fazer("protocolo sem o número", certs.fornecedor.pfx, agora, igual, noProtocolo("<nProt>[^<]*</nProt>", ""),
               false, QStringLiteral("Erro: Falta o elemento <nProt> em <infProt>, em <protNFe>"));
    r << fazer("protocolo com o número fora da forma", certs.fornecedor.pfx, agora, igual,
               noProtocolo("<nProt>[^<]*</nProt>", "<nProt>13526000000001</nProt>"), false,
               QStringLiteral("Erro: O campo <nProt> de <protNFe> tem o valor \"13526000000001\", que não é um número "
                              "de 15 algarismos"));
    r << fazer("protocolo com o resumo fora da forma", certs.fornecedor.pfx, agora, igual,
               noProtocolo("<digVal>[^<]*</digVal>", "<digVal>abc=</digVal>"), false,
               QStringLiteral("Erro: O campo <digVal> de <protNFe> tem o valor \"abc=\", que não é um resumo SHA-1 em "
                              "base64, de 27 letras, algarismos, \"+\" ou \"/\" e um \"=\""));
    r << fazer("protocolo com o número depois do resumo", certs.fornecedor.pfx, agora, igual,
               noProtocolo("(<nProt>[^<]*</nProt>)(<digVal>[^<]*</digVal>)", "\\2\\1"), false,
               QStringLiteral("Erro: O elemento <nProt> está fora do seu lugar dentro de <infProt>, em <protNFe>"));

    if (formas) {
        // Each decimal type of the layout: no zero on the left, the places the type has (or none).
        const auto decimal = [](int inteiros, const char* casas, bool naoZero = false) {
            return QStringLiteral("um número%1 com até %2 algarismos antes do ponto decimal, sem zeros à esquerda, e %3, "
                                  "sem sinal, espaços nem outras marcas")
                .arg(naoZero ? QStringLiteral(" diferente de zero") : QString())
                .arg(inteiros)
                .arg(QString::fromUtf8(casas));
        };
        const auto erroDecimal = [&](const char* nome, const char* grupo, const QByteArray& v, const QString& forma) {
            return campo(nome, grupo, v, "") + forma;
        };
        // The field written in the first item's prod: its value replaced, or put before the first of
        // the names after it there.
        const auto noProd = [](const char* nome, const QByteArray& valor, QList<QByteArray> depois) {
            depois << "/prod";
            return [=](QByteArray x) {
                const qsizetype prod = x.indexOf("<prod>"), fim = x.indexOf("</prod>", prod);
                const QByteArray abre = QByteArray("<") + nome + '>';
                if (const qsizetype i = x.indexOf(abre, prod); i >= 0 && i < fim)
                    return x.replace(i + abre.size(), x.indexOf('<', i + 1) - i - abre.size(), valor);
                for (const QByteArray& d : depois)
                    if (const qsizetype i = x.indexOf('<' + d + '>', prod); i >= 0 && i <= fim)
                        return x.insert(i, abre + valor + "</" + nome + '>');
                return x;
            };
        };
        const auto pisQtde = [](const QByteArray& qBCProd, const QByteArray& vAliqProd) {
            return "<PISQtde><CST>03</CST><qBCProd>" + qBCProd + "</qBCProd><vAliqProd>" + vAliqProd +
                   "</vAliqProd><vPIS>1.00</vPIS></PISQtde>";
        };
        const auto noPIS = [&](const QByteArray& grupo) {
            return [=](QByteArray x) { return GrupoDoImposto(x, "PIS", grupo, icms00); };
        };
        const auto comICMS = [&](const QByteArray& situacao) {
            return [=](QByteArray x) { return GrupoDoImposto(x, "ICMS", situacao, icms00); };
        };
        for (const QByteArray& v : {QByteArray("0125.71"), QByteArray("125.7"), QByteArray("18.0")})
            r << fazer("vNF fora do tipo", certs.fornecedor.pfx, agora, trocarValor("vNF", v), igual, false,
                       erroDecimal("vNF", "ICMSTot", v, decimal(13, "2 casas decimais ou nenhuma")));
        for (const char* nome : {"vFrete", "vSeg"})
            r << fazer("frete ou seguro do total fora do tipo", certs.fornecedor.pfx, agora, trocarValor(nome, "10.5"),
                       igual, false, erroDecimal(nome, "ICMSTot", "10.5", decimal(13, "2 casas decimais ou nenhuma")));
        for (const QByteArray& v : {QByteArray("0.00"), QByteArray("0"), QByteArray("0125.71"), QByteArray("125.7")})
            r << fazer("vDesc do produto fora do tipo", certs.fornecedor.pfx, agora,
                       noProd("vDesc", v, {"vOutro", "indTot"}), igual, false,
                       erroDecimal("vDesc", "prod", v, decimal(13, "2 casas decimais ou nenhuma", true)));
        for (const QByteArray& v : {QByteArray("0125.71"), QByteArray("125.7"), QByteArray("18.0"), QByteArray("18.12345")})
            r << fazer("pICMS fora do tipo", certs.fornecedor.pfx, agora,
                       comICMS(QByteArray(icms00).replace("<pICMS>18.00</pICMS>", "<pICMS>" + v + "</pICMS>")), igual,
                       false, erroDecimal("pICMS", "ICMS00", v, decimal(3, "de 2 a 4 casas decimais ou nenhuma")));
        for (const QByteArray& v : {QByteArray("0125.71"), QByteArray("18.12345")})
            r << fazer("qCom fora do tipo", certs.fornecedor.pfx, agora, noProd("qCom", v, {"vUnCom", "vProd"}), igual,
                       false, erroDecimal("qCom", "prod", v, decimal(11, "até 4 casas decimais")));
        for (const QByteArray& v : {QByteArray("0125.71"), QByteArray("1.12345678901")})
            r << fazer("vUnCom fora do tipo", certs.fornecedor.pfx, agora, noProd("vUnCom", v, {"vProd"}), igual, false,
                       erroDecimal("vUnCom", "prod", v, decimal(11, "até 10 casas decimais")));
        for (const QByteArray& v : {QByteArray("0125.71"), QByteArray("125.7"), QByteArray("18.0")})
            r << fazer("vAliqProd fora do tipo", certs.fornecedor.pfx, agora, noPIS(pisQtde("10.0000", v)), igual, false,
                       erroDecimal("vAliqProd", "PISQtde", v, decimal(11, "4 casas decimais ou nenhuma")));
        r << fazer("qBCProd fora do tipo", certs.fornecedor.pfx, agora, noPIS(pisQtde("0125.71", "0.1000")), igual,
                   false, erroDecimal("qBCProd", "PISQtde", "0125.71", decimal(12, "até 4 casas decimais")));
        // Enumerations of fields no reader takes.
        r << fazer("indDeduzDeson fora da lista", certs.fornecedor.pfx, agora,
                   comICMS("<ICMS20><orig>0</orig><CST>20</CST><modBC>3</modBC><pRedBC>10.00</pRedBC><vBC>9.00</vBC>"
                           "<pICMS>18.00</pICMS><vICMS>1.62</vICMS><vICMSDeson>0.18</vICMSDeson><motDesICMS>9"
                           "</motDesICMS><indDeduzDeson>true</indDeduzDeson></ICMS20>"),
                   igual, false, campo("indDeduzDeson", "ICMS20", "true", "um dos valores 0, 1"));
        r << fazer("motRedAdRem fora da lista", certs.fornecedor.pfx, agora,
                   comICMS("<ICMS15><orig>0</orig><CST>15</CST><qBCMono>100.0000</qBCMono><adRemICMS>1.2571</adRemICMS>"
                           "<vICMSMono>125.71</vICMSMono><qBCMonoReten>50.0000</qBCMonoReten><adRemICMSReten>1.2571"
                           "</adRemICMSReten><vICMSMonoReten>62.86</vICMSMonoReten><pRedAdRem>10.00</pRedAdRem>"
                           "<motRedAdRem>3</motRedAdRem></ICMS15>"),
                   igual, false, campo("motRedAdRem", "ICMS15", "3", "um dos valores 1, 2"));
        // The zones a date and time may be written in.
        for (const QByteArray& fuso : {QByteArray("+14:00"), QByteArray("-03:30"), QByteArray("-06:00"),
                                       QByteArray("+03:00"), QByteArray("-00:00")}) {
            const QByteArray v = "2026-01-02T10:00:00" + fuso;
            r << fazer("dhEmi com fuso fora do tipo", certs.fornecedor.pfx, agora, trocarValor("dhEmi", v), igual, false,
                       campo("dhEmi", "ide", v,
                             "uma data e hora AAAA-MM-DDThh:mm:ss com o seu fuso horário (como -03:00), de -01:00 a "
                             "-05:00 ou +00:00"));
        }
    }

    // Bounds of the whole document, before any reading.
    r << fazer("documento de mais de 1 MB", certs.fornecedor.pfx, agora, igual,
               inserir("</NFe>", "<!--" + QByteArray(1100 * 1024, 'x') + "-->", true), false,
               QStringLiteral("Erro: O documento tem "));
    r << fazer("atributos demais no nfeProc", certs.fornecedor.pfx, agora, igual,
               [](QByteArray x) {
                   QByteArray a;
                   for (int i = 0; i < 11; ++i)
                       a += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i) + '"';
                   return x.insert(x.indexOf("<nfeProc") + 8, a);
               },
               false, QStringLiteral("Erro: O elemento <nfeProc> do documento traz mais de 10 atributos"));
    r << fazer("árvore funda demais", certs.fornecedor.pfx, agora, igual,
               inserir("</NFe>", QByteArray("<a>").repeated(25) + QByteArray("</a>").repeated(25), true), false,
               QStringLiteral("Erro: O documento tem elementos a mais de 20 níveis de profundidade"));
    r << fazer("atributo a mais no protocolo", certs.fornecedor.pfx, agora, igual,
               inserir("<protNFe versao=\"4.00\"", " origem=\"1\"", true), false,
               QStringLiteral("Erro: O elemento <protNFe> traz o atributo origem, que o leiaute não admite"));
    return r;
}

} // namespace zeltest
