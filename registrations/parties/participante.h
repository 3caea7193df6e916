#pragma once
// Rules of the party record shared by the party screens, pickers and the fiscal readers.
#include "platform/db/connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace zel::db {
class DataSet;
}

namespace participantes {

// "%" + text + "%" with %, _ and \ escaped, for "LIKE :p ESCAPE '\\'": typed text never acts as a
// wildcard and cannot end the literal. The same as ::PadraoContem (app/config/pesquisa_sql.h).
QString PadraoContem(const QString& texto);

// The registry's telephone text split into two telephones: "(11)3333-4444/(21)5555-6666" gives
// telephone 1 = the second one (21 5555-6666) and telephone 2 = the first (11 3333-4444).
// ok is false when a part is not "(area)number" or does not fit the columns; the caller then keeps
// the whole text in the notes.
struct Telefones {
    bool ok = false;
    QString ddd1, telefone1, ddd2, telefone2;
};
Telefones SepararTelefone(const QString& texto);

// The address selectors' text for address n (end_nfe, end_cobranca, end_correio), one spelling
// for the screens and the document import. Rows saved before hold "Endereco n" too: the database
// compares these columns without accents, and the screens' boxes read them alike.
QString EnderecoSelecionado(int n);
// "Endereço 1" .. "Endereço quantos", the items of a selector.
QStringList EnderecosSelecionaveis(int quantos);

// Digits of a document punctuated as CPF (11 digits) or CNPJ (14); anything else gives "".
QString FormatarCpfCnpj(const QString& documento);
// The typing mask of a CPF, or of a CNPJ (whose first twelve places may hold letters).
QString MascaraDocumento(bool cnpj);

// A stored CNPJ/CPF column without its marks, in SQL: the parties keep them punctuated, a carrier
// as it was typed; compared with a document without marks (a CNPJ's letters kept).
QString SqlDocumentoSemMarcas(const QString& coluna);
// The code of the first carrier whose CNPJ or CPF is the document, stored with or without its
// marks (bare or punctuated); -1 when none.
int TransportadoraDoDocumento(const QString& documento);

// PRT_ID of the participant whose CNPJ or CPF is the document (bare or punctuated); -1 when none.
int GetPossuiParticipante(const QString& documento);
// PRT_NOME of a participant; empty when there is none.
QString NomeParticipante(int id);

// The next party id from the party counter (IDENTIFICADOR row GEN_PARTICIPANTE_ID, created once
// past the table's highest id), advanced by one atomic statement so two users saving at once never
// get the same id. Runs inside the caller's unit of work (the counter stays locked until it ends,
// and a rollback gives the id back); the insert must follow in the same unit.
int ProximoIdParticipante(zel::db::Connection& c = zel::db::Connection::shared());
// The id the code box proposes when a dialog opens (no lock; the save takes the real one).
int IdPropostoParticipante();

// Rows other than id holding the document (any kind).
int ContarDocumento(const QString& documento, int id);
// Id of a row of the given kind holding the document, other than id; -1 when none.
int BuscarDocumentoDoTipo(const QString& documento, const QString& tipo, int id);

// The duplicate-document check of the party dialogs: when a party other than the dataset's row (a
// row being inserted has no id of its own yet) holds the document, warns "Já existe um cadastro de
// cliente ou fornecedor com o mesmo CNPJ/CPF cadastrado!" and returns true.
bool AvisarDocumentoDuplicado(const zel::db::DataSet& ds, const QString& documento);

// The code typed in the code box of a new party: -1 when it still holds the proposed one, else the
// number typed; text that is not a whole number throws "'text' não é um valor inteiro válido".
int CodigoDigitado(const QString& texto, const QString& proposto);

// Saves the party row the dataset is editing as one unit of work (joining the caller's): a new row
// takes idDigitado when it is not negative (the counter moved up to it), else the next id
// (ProximoIdParticipante); then the post, and applyUpdates for a dataset that does not apply on
// post. A deadlock or cluster conflict runs the unit again with the dataset put back as it was.
// aoTomarId hears the id a new row took once it is stored. On failure nothing is stored, the
// dataset is as before the save and the id lock is released. Returns the row's id.
int SalvarParticipante(zel::db::DataSet& ds, int idDigitado = -1, bool aplicar = false,
                       const std::function<void(int)>& aoTomarId = {});

// Where a public registry answer lies: the id of Brazil among the countries (invalid when none),
// the state of the UF (-1 when unknown) and the city of that name in it (0 when not registered).
struct LocalDaConsulta {
    QVariant idPais;
    int idEstado = -1;
    int idCidade = 0;
};
LocalDaConsulta LocalizarConsulta(const QString& uf, const QString& cidade);

// Width in characters of a text column of the party table (0 when not a text column); texts
// from outside (the public registry) are cut to it so a save never fails on their length.
int LarguraColuna(const QString& coluna);
QString CaberNaColuna(const QString& coluna, const QString& texto);

} // namespace participantes
