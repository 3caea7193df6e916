// The checks run before an electronic invoice is built from a note: the issuer's and the
// participant's data the layout needs, the pickup and delivery places when the note uses them, and
// the ICMS situation of every goods item; and whether the destination indicator fits the
// participant.
#include "fiscal/dm_manutencao_fiscal.h"

#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"

#include <functional>
#include <vector>

using zel::db::DataSet;

namespace {

// An absent column (no value at all, or not in the dataset) is not the same as an empty text.
bool ausente(const DataSet& ds, const QString& coluna)
{
    const zel::db::Field* f = ds.findField(coluna);
    return !f || f->isNull();
}

QString texto(const DataSet& ds, const QString& coluna)
{
    return ausente(ds, coluna) ? QString() : ds.findField(coluna)->asString();
}

bool vazio(const DataSet& ds, const QString& coluna)
{
    return texto(ds, coluna).isEmpty();
}

QString digitos(const DataSet& ds, const QString& coluna)
{
    return zel::texto::SomenteDigitos(texto(ds, coluna));
}

// A CEP is refused only when it has some digits and fewer than eight.
bool cepCurto(const DataSet& ds, const QString& coluna)
{
    const int n = int(digitos(ds, coluna).size());
    return n > 0 && n < 8;
}

bool telefoneInvalido(const DataSet& ds, const QString& coluna)
{
    const int n = int(digitos(ds, coluna).size());
    return n > 0 && (n < 6 || n > 14);
}

bool umDe(const QString& valor, std::initializer_list<const char*> validos)
{
    const QString v = valor.trimmed();
    for (const char* ok : validos)
        if (v == QLatin1String(ok))
            return true;
    return false;
}

} // namespace

QString TDMManutencaoFiscal::MensagemValidacaoNotaFiscal(const DataSet& n)
{
    auto empresa = GetEmpresa();
    const DataSet& e = *empresa;
    if (!e.isEmpty())
        empresa->first();
    // An issuer that does not exist reads as every column absent.
    auto emp = [&](const char* c) { return QString::fromLatin1(c); };
    const bool semEmpresa = e.isEmpty();
    auto eVazio = [&](const char* c) { return semEmpresa || vazio(e, emp(c)); };
    auto eAusente = [&](const char* c) { return semEmpresa || ausente(e, emp(c)); };
    auto pVazio = [&](const char* c) { return vazio(n, QString::fromLatin1(c)); };
    auto pAusente = [&](const char* c) { return ausente(n, QString::fromLatin1(c)); };
    const bool nacional = texto(n, QStringLiteral("PRT_EXTERIOR")) == QLatin1String("N");

    // In the order they are checked; the first failure is the answer.
    const std::vector<std::pair<std::function<bool()>, const char*>> regras = {
        {[&] { return eVazio("EMP_CNPJ"); }, "O CNPJ/CPF do Emitente(Empresa) é de preenchimento obrigatório."},
        {[&] { return eVazio("EMP_NOME"); }, "O campo Razão Social do Emitente(Empresa) é de preenchimento obrigatório."},
        {[&] { return eVazio("EMP_LOGRADOURO"); }, "O campo Logradouro do Emitente(Empresa) é de preenchimento obrigatório."},
        {[&] { return eVazio("EMP_NUMERO"); }, "O campo Número do Emitente(Empresa) é de preenchimento obrigatório."},
        {[&] { return eVazio("EMP_BAIRRO"); }, "O campo Bairro do Emitente(Empresa) é de preenchimento obrigatório."},
        {[&] { return eVazio("EMP_CODIGO_MUNICIPIO"); },
         "O campo Código do Município do Emitente(Empresa) é de preenchimento obrigatório."},
        {[&] { return eVazio("EMP_CIDADE"); }, "O campo Município do Emitente(Empresa) é de preenchimento obrigatório."},
        {[&] { return eVazio("EMP_UF"); }, "O campo Estado do Emitente(Empresa) é de preenchimento obrigatório."},
        {[&] { return !semEmpresa && cepCurto(e, emp("EMP_CEP")); },
         "O campo CEP do Emitente(Empresa) deverá possuir 8 caracteres."},
        {[&] { return !semEmpresa && telefoneInvalido(e, emp("EMP_TELEFONE_1")); },
         "O campo Telefone do Emitente(Empresa) deverá ser preenchido."},
        {[&] { return eAusente("EMP_CRT"); }, "O campo CRT do Emitente(Empresa) é de preenchimento obrigatório."},
        {[&] { return !umDe(texto(e, emp("EMP_CRT")), {"1", "2", "3"}); },
         "O campo CRT do Emitente(Empresa) está com valor incorreto."},
        {[&] { return nacional && pAusente("PRT_CNPJ") && pAusente("PRT_CPF"); },
         "O CNPJ/CPF do Cliente/Fornecedor é de preenchimento obrigatório."},
        {[&] { return !nacional && pAusente("PRT_ID_ESTRANGEIRO"); },
         "O Id de Estrangeiro do Cliente/Fornecedor é de preenchimento obrigatório."},
        {[&] { return pVazio("PRT_NOME"); }, "O campo Razão Social do Cliente/Fornecedor é de preenchimento obrigatório."},
        {[&] { return pVazio("PRT_LOGRADOURO"); }, "O campo Logradouro do Cliente/Fornecedor é de preenchimento obrigatório."},
        {[&] { return pVazio("PRT_NUMERO"); }, "O campo Número do Cliente/Fornecedor é de preenchimento obrigatório."},
        {[&] { return pVazio("PRT_BAIRRO"); }, "O campo Bairro do Cliente/Fornecedor é de preenchimento obrigatório."},
        {[&] { return nacional && pVazio("PRT_MNC_CODIGO"); },
         "O campo Código do Município do Cliente/Fornecedor é de preenchimento obrigatório."},
        {[&] { return nacional && pVazio("PRT_MUNICIPIO"); },
         "O campo Município do Cliente/Fornecedor é de preenchimento obrigatório."},
        {[&] { return nacional && pVazio("PRT_ESTADO"); },
         "O campo Estado do Cliente/Fornecedor é de preenchimento obrigatório."},
        {[&] { return cepCurto(n, QStringLiteral("PRT_CEP")); },
         "O campo CEP do Cliente/Fornecedor deverá possuir 8 caracteres."},
        {[&] { return pAusente("PRT_INDICADO_IE"); },
         "O campo Indicador de IE do Cliente/Fornecedor é de preenchimento obrigatório."},
        {[&] { return !umDe(texto(n, QStringLiteral("PRT_INDICADO_IE")), {"1", "2", "9"}); },
         "O campo Indicador de IE do Cliente/Fornecedor deverá ser preenchido com 1, 2 ou 9. Favor verificar"},
        {[&] { return telefoneInvalido(n, QStringLiteral("PRT_TELEFONE_1")); },
         "O campo Telefone do Cliente/Fornecedor deverá possuir de 6 a 14 dígitos."},
    };
    for (const auto& [falha, aviso] : regras)
        if (falha())
            return QString::fromUtf8(aviso);

    // Pickup (RET) and delivery (ENT) places, each only when the note carries it.
    const std::pair<const char*, const char*> lugares[] = {{"RET", "Retirada"}, {"ENT", "Entrega"}};
    for (const auto& [sigla, nome] : lugares) {
        if (texto(n, QStringLiteral("NFE_%1_ENDERECO").arg(QLatin1String(sigla))) != QLatin1String("S"))
            continue;
        const QString pre = QStringLiteral("PRT_%1_").arg(QLatin1String(sigla));
        const QString lugar = QString::fromLatin1(nome);
        const std::pair<const char*, const char*> campos[] = {
            {"LOGRADOURO", "O campo Logradouro de %1 é de preenchimento obrigatório."},
            {"NUMERO", "O campo Número de %1 é de preenchimento obrigatório."},
            {"BAIRRO", "O campo Bairro de %1 é de preenchimento obrigatório."},
            {"MNC_CODIGO", "O campo Código do Município de %1 é de preenchimento obrigatório."},
            {"MUNICIPIO", "O campo Município de %1 é de preenchimento obrigatório."},
            {"ESTADO", "O campo Estado de %1 é de preenchimento obrigatório."}};
        for (const auto& [coluna, aviso] : campos)
            if (vazio(n, pre + QLatin1String(coluna)))
                return QString::fromUtf8(aviso).arg(lugar);
        if (cepCurto(n, pre + QStringLiteral("CEP")))
            return QStringLiteral("O campo CEP de %1 deverá possuir 8 caracteres.").arg(lugar);
    }

    // Goods items without their ICMS situation (CSOSN under Simples Nacional, CST otherwise).
    auto itens = abrir(QStringLiteral("SELECT NFI_NITEM FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :NFE_ID "
                                      "AND NFI_TIPO_TRIBUTACAO = 0 AND ((NFI_CRT = 1 AND NFI_ICMS_CSOSN IS NULL) "
                                      "OR (COALESCE(NFI_CRT, 0) <> 1 AND NFI_ICMS_CST IS NULL)) ORDER BY NFI_NITEM"),
                       {{QStringLiteral("NFE_ID"), ausente(n, QStringLiteral("NFE_ID")) ? QVariant(-1)
                                                                                       : n.value(QStringLiteral("NFE_ID"))}});
    QString lista;
    for (itens->first(); !itens->eof(); itens->next())
        lista += QStringLiteral(" Item: ") + itens->value(QStringLiteral("NFI_NITEM")).toString() + QLatin1Char(';');
    if (!lista.isEmpty())
        return QStringLiteral("Existem itens sem ICMS configurado. Favor verificar: ") + lista;
    return {};
}

void TDMManutencaoFiscal::ValidacaoNotaFiscal(const DataSet& QryNotaFiscal)
{
    const QString aviso = MensagemValidacaoNotaFiscal(QryNotaFiscal);
    if (aviso.isEmpty())
        return;
    zel::ui::Dialogs::instance().warning(aviso);
    throw zel::ui::SilentAbort();
}

bool TDMManutencaoFiscal::IdentificacaoOperacaoNFeValida(int CodigoParticipante, int IndicadorOperacao)
{
    auto q = abrir(QStringLiteral("SELECT E.EMP_UF, P.PRT_ESTADO, P.PRT_EXTERIOR FROM PARTICIPANTE P, V_EMPRESA E "
                                  "WHERE P.PRT_ID = :PRT_ID"),
                   {{QStringLiteral("PRT_ID"), CodigoParticipante}});
    QString uf, estado, exterior;
    if (!q->isEmpty()) {
        q->first();
        uf = q->value(QStringLiteral("EMP_UF")).toString();
        estado = q->value(QStringLiteral("PRT_ESTADO")).toString();
        exterior = q->value(QStringLiteral("PRT_EXTERIOR")).toString();
    }
    if (exterior == QLatin1String("S"))
        return IndicadorOperacao == 3;
    if (estado != uf)
        return IndicadorOperacao == 2;
    return IndicadorOperacao == 1;
}
