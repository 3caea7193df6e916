#include "registrations/parties/participante_importacao.h"

#include "platform/db/connection.h"
#include "registrations/parties/participante.h"
#include "platform/db/dataset.h"

using zel::db::DataSet;
using zel::db::Query;

namespace participantes {

namespace {

int idDe(const QString& sql, const QVariantMap& p)
{
    const QVariant v = Query::scalar(sql, p);
    return v.isValid() && !v.isNull() ? v.toInt() : -1;
}

QString pessoa(const QString& documento)
{
    return documento.trimmed().size() == 11 ? QStringLiteral("Física") : QStringLiteral("Jurídica");
}

void endereco(DataSet& ds, int n, const QString& xLgr, const QString& nro, const QString& xCpl, const QString& xBairro,
              int cMun, int cPais)
{
    const QString s = QString::number(n);
    ds.setValue(QStringLiteral("endereco") + s, xLgr);
    // The complement as written (the participant's record in the fiscal files reads it).
    if (!xCpl.isEmpty())
        ds.setValue(QStringLiteral("complemento") + s, xCpl);
    if (n == 3) {
        // numero3 is a number column: a text such as "S/N" stays for the user to fill.
        bool ok = false;
        const int v = nro.trimmed().toInt(&ok);
        if (ok)
            ds.setValue(QStringLiteral("numero3"), v);
    } else {
        ds.setValue(QStringLiteral("numero") + s, nro);
    }
    ds.setValue(QStringLiteral("bairro") + s, xBairro);
    const int cidade = GetCidade(QString::number(cMun).trimmed());
    if (cidade > 0)
        ds.setValue(QStringLiteral("id_cidade") + s, cidade);
    const int pais = GetPais(QString::number(cPais));
    if (pais > 0)
        ds.setValue(QStringLiteral("id_pais") + s, pais);
}

} // namespace

int GetCidade(const QString& CodigoIbge)
{
    return idDe(QStringLiteral("SELECT id FROM cidades WHERE ibge = :IBGE ORDER BY id LIMIT 1"),
                {{QStringLiteral("IBGE"), CodigoIbge}});
}

int GetCodigoCidade(const QString& NomeCidade, const QString& UF)
{
    return idDe(QStringLiteral("SELECT c.id FROM cidades c INNER JOIN estados e ON e.id = c.id_estado "
                               "WHERE UPPER(c.nome) = :NOME AND UPPER(e.uf) = :UF ORDER BY c.id LIMIT 1"),
                {{QStringLiteral("NOME"), NomeCidade}, {QStringLiteral("UF"), UF}});
}

int GetPais(const QString& CodigoIbge)
{
    return idDe(QStringLiteral("SELECT id FROM pais WHERE ibge = :IBGE ORDER BY id LIMIT 1"),
                {{QStringLiteral("IBGE"), CodigoIbge}});
}

QString CepDocumento(int CEP)
{
    // The document carries the postal code as a number: "01310-100" arrives as 1310100.
    return CEP > 0 ? QStringLiteral("%1").arg(CEP, 8, 10, QLatin1Char('0')) : QString();
}

int IndicadorIEDoDocumento(const QString& IE)
{
    const QString ie = IE.trimmed();
    if (ie.isEmpty())
        return 9;
    return ie.compare(QStringLiteral("ISENTO"), Qt::CaseInsensitive) == 0 ? 2 : 1;
}

void PrepararFornecedor(DataSet& ds, const TEmit& Emit)
{
    const TenderEmit& e = Emit.EnderEmit;
    ds.setValue(QStringLiteral("situacao"), QStringLiteral("Ativo"));
    ds.setValue(QStringLiteral("tipo_cadastro"), QStringLiteral("fornecedor"));
    ds.setValue(QStringLiteral("cnpj_cpf"), FormatarCpfCnpj(Emit.CNPJCPF));
    ds.setValue(QStringLiteral("tipo_pessoa"), pessoa(Emit.CNPJCPF));
    ds.setValue(QStringLiteral("rg_inscestadual"), Emit.IE);
    ds.setValue(QStringLiteral("PRT_INDICADO_IE"), IndicadorIEDoDocumento(Emit.IE));
    // "nome" is the trade name ("Nome Fantasia"), "empresa" the legal name ("Razão Social"): the
    // note's xNome is the legal name, and a note without xFant gives the legal name for both.
    ds.setValue(QStringLiteral("nome"), Emit.xFant.trimmed().isEmpty() ? Emit.xNome : Emit.xFant);
    ds.setValue(QStringLiteral("empresa"), Emit.xNome);
    ds.setValue(QStringLiteral("PRT_IM"), Emit.IM);
    ds.setValue(QStringLiteral("telefone1"), e.fone);
    ds.setValue(QStringLiteral("cep1"), CepDocumento(e.CEP));
    endereco(ds, 1, e.xLgr, e.nro, e.xCpl, e.xBairro, e.cMun, e.cPais);
    ds.setValue(QStringLiteral("end_nfe"), EnderecoSelecionado(1));
}

void PrepararCliente(DataSet& ds, const TDest& Dest, const TRetirada& Retirada, const TEntrega& Entrega)
{
    const TenderDest& e = Dest.EnderDest;
    ds.setValue(QStringLiteral("situacao"), QStringLiteral("Ativo"));
    ds.setValue(QStringLiteral("cnpj_cpf"), FormatarCpfCnpj(Dest.CNPJCPF));
    ds.setValue(QStringLiteral("tipo_cadastro"), QStringLiteral("cliente"));
    ds.setValue(QStringLiteral("tipo_pessoa"), pessoa(Dest.CNPJCPF));
    ds.setValue(QStringLiteral("rg_inscestadual"), Dest.IE);
    // The recipient group carries the legal name only: it is the trade name too.
    ds.setValue(QStringLiteral("nome"), Dest.xNome);
    ds.setValue(QStringLiteral("empresa"), Dest.xNome);
    ds.setValue(QStringLiteral("PRT_IM"), Dest.IM);
    ds.setValue(QStringLiteral("email1"), Dest.Email);
    ds.setValue(QStringLiteral("telefone1"), e.fone);
    ds.setValue(QStringLiteral("cep1"), CepDocumento(e.CEP));
    ds.setValue(QStringLiteral("PRT_INDICADO_IE"), TUtil::GetToIndicadorIE(Dest.indIEDest));
    ds.setValue(QStringLiteral("suframa"), Dest.ISUF);
    endereco(ds, 1, e.xLgr, e.nro, e.xCpl, e.xBairro, e.cMun, e.cPais);
    ds.setValue(QStringLiteral("end_nfe"), EnderecoSelecionado(1));
    if (!Retirada.CNPJCPF.isEmpty()) {
        endereco(ds, 2, Retirada.xLgr, Retirada.nro, Retirada.xCpl, Retirada.xBairro, Retirada.cMun, 1058);
        ds.setValue(QStringLiteral("end_cobranca"), EnderecoSelecionado(2));
    }
    if (!Entrega.CNPJCPF.isEmpty()) {
        endereco(ds, 3, Entrega.xLgr, Entrega.nro, Entrega.xCpl, Entrega.xBairro, Entrega.cMun, 1058);
        ds.setValue(QStringLiteral("end_correio"), EnderecoSelecionado(3));
    }
}

void PrepararTransportadora(DataSet& ds, const TTransporta& t)
{
    ds.setValue(QStringLiteral("cgccpf"), t.CNPJCPF);
    ds.setValue(QStringLiteral("tipo_pessoa"), pessoa(t.CNPJCPF));
    ds.setValue(QStringLiteral("insc_estadual"), t.IE);
    ds.setValue(QStringLiteral("razaosocial"), t.xNome);
    ds.setValue(QStringLiteral("nome"), t.xNome);
    ds.setValue(QStringLiteral("endereco"), t.xEnder);
    const int cidade = GetCodigoCidade(t.xMun, t.UF);
    if (cidade > 0)
        ds.setValue(QStringLiteral("id_municipio"), cidade);
    const int pais = GetPais(QStringLiteral("1058"));
    if (pais > 0)
        ds.setValue(QStringLiteral("id_pais"), pais);
}

} // namespace participantes
